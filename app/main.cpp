#include "app/clipboard_handover.h"
#include "app/exit_signals.h"
#include "app/font_configuration_load.h"
#include "ui/look/style_cache.h"
#include "ui/look/window_icon.h"
#include "ui/main_window.h"
#include "ui/sample_window.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct XcbDisconnect {
  void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using X11Probe = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// On X11, the display opened to see that it opens; says which one did not (the toolkit would
// abort instead, with lines about platform plugins that do not tell a user what is wrong).
// Unless another platform is asked for, the program runs on X11 only, on Wayland desktops
// through Xwayland.
// Held until the toolkit has its own connection: a server that resets when its last client
// leaves would otherwise reset between the two, and the toolkit's could be dropped.
std::optional<X11Probe> probeX11Display() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = platform.isEmpty() || platform == "xcb" || platform.startsWith("xcb:");
  if (!x11)
    return X11Probe();
  const QByteArray display = qgetenv("DISPLAY");
  X11Probe c(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr));
  if (!xcb_connection_has_error(c.get()))
    return c;
  if (display.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    std::fputs("pigmora: runs on an X display (Xwayland on Wayland desktops), and DISPLAY is "
               "not set\n",
               stderr);
  else if (display.isEmpty())
    std::fputs("pigmora: no display (DISPLAY is not set)\n", stderr);
  else
    std::fprintf(stderr, "pigmora: cannot open the display \"%s\"\n", display.constData());
  return std::nullopt;
}

} // namespace

int main(int argc, char *argv[]) {
  // Staying on top, placing windows and moving the pointer need X11: under Wayland, run
  // through XWayland when it is there, unless a platform was asked for.
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  std::optional<X11Probe> probe = probeX11Display();
  if (!probe)
    return 1;
  FontConfigurationLoad fontConfiguration; // meanwhile, on another core

  // Every argument is the user's and only sets the gamma: the toolkit sees none of them, so
  // that "-reverse", "-title" or "-style" cannot change the windows. The display and the
  // platform come from the environment.
  const auto startGamma =
      argc > 1 ? MainWindow::StartGamma::TwoPointTwo : MainWindow::StartGamma::OnePointEight;
  int toolkitArgc = argc > 0 ? 1 : 0;
  QApplication app(toolkitArgc, argv);
  probe.reset();
  QApplication::setApplicationName(QStringLiteral("Pigmora."));
  turnOffStylePixmapCache();
  QApplication::setDesktopFileName(QStringLiteral(PIGMORA_APP_ID));
  QApplication::setWindowIcon(windowIcon());
  fontConfiguration.finish();

  MainWindow mainWindow(startGamma);
  // Ends every event loop at once: unlike quit(), no other window (a tooltip, an open box)
  // is asked first, so no close request can come to nothing.
  QObject::connect(&mainWindow, &MainWindow::endRequested, [] { QCoreApplication::exit(0); });
  SampleWindow sampleWindow(mainWindow); // hidden until the sample command shows it
  mainWindow.setSampleWindow(&sampleWindow);
  endLoopOnTerminationSignals();
  const int status = QApplication::exec();
  keepClipboardAfterExit();
  return status;
}
