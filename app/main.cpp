#include "app/clipboard_handover.h"
#include "app/exit_signals.h"
#include "app/font_configuration_load.h"
#include "ui/look/style_cache.h"
#include "ui/look/window_icon.h"
#include "ui/main_window.h"
#include "ui/program_name.h"
#include "ui/sample_window.h"

#include "x11/standard_descriptors.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct XcbDisconnect {
  void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using X11Probe = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// The toolkit's platforms the program runs on: X11, and offscreen (for the checks). Any other
// would run without what the windows need of X11 (staying on top, placing, the pointer), or
// end the toolkit with an abort or a crash when it cannot start.
enum class Platform { X11, Offscreen };

// The platform QT_QPA_PLATFORM asks for, with its options ("xcb:…"); of a list ("a;b"), the
// first entry the program runs on, which the toolkit is then given alone. None, saying so in
// one line, when it asks for no such platform.
std::optional<Platform> chosenPlatform() {
  const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
  if (asked.isEmpty())
    return Platform::X11;
  for (const QByteArray &entry : asked.split(';')) {
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = colon < 0 ? entry : entry.first(colon);
    if (name != "xcb" && name != "offscreen")
      continue;
    if (entry != asked)
      qputenv("QT_QPA_PLATFORM", entry);
    return name == "xcb" ? Platform::X11 : Platform::Offscreen;
  }
  std::fprintf(stderr,
               "pigmora: QT_QPA_PLATFORM asks for the platform \"%s\"; Pigmora runs on xcb (an "
               "X display) or offscreen only\n",
               asked.constData());
  return std::nullopt;
}

// The display opened to see that the program can use it; says why it cannot (the toolkit
// would abort or crash instead, with lines about platform plugins that do not tell a user
// what is wrong). A screen the display does not have, and one of fewer than 15 bits per pixel
// (whose colours the preview cannot show, and where the toolkit's text layout crashes), are
// turned away here too.
// Held until the toolkit has its own connection: a server that resets when its last client
// leaves would otherwise reset between the two, and the toolkit's could be dropped.
std::optional<X11Probe> probeX11Display() {
  const QByteArray display = qgetenv("DISPLAY");
  int screen = 0;
  X11Probe c(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen));
  if (xcb_connection_has_error(c.get()) == XCB_CONN_CLOSED_INVALID_SCREEN) {
    std::fprintf(stderr, "pigmora: the display \"%s\" has no such screen\n",
                 display.constData());
    return std::nullopt;
  }
  if (xcb_connection_has_error(c.get())) {
    if (display.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      std::fputs("pigmora: runs on an X display (Xwayland on Wayland desktops), and DISPLAY "
                 "is not set\n",
                 stderr);
    else if (display.isEmpty())
      std::fputs("pigmora: no display (DISPLAY is not set)\n", stderr);
    else
      std::fprintf(stderr, "pigmora: cannot open the display \"%s\"\n", display.constData());
    return std::nullopt;
  }
  // The screen number as the display name gives it, which the connection does not check
  // when it is out of range of an int: "-1" or "2147483648".
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  if (screen < 0 || screen >= roots.rem) {
    std::fprintf(stderr, "pigmora: the display \"%s\" has no such screen\n",
                 display.constData());
    return std::nullopt;
  }
  for (int i = 0; i < screen; ++i)
    xcb_screen_next(&roots);
  if (roots.data->root_depth < 15) {
    std::fprintf(stderr,
                 "pigmora: the display \"%s\" shows %d bits of colour per pixel, and Pigmora "
                 "needs 15 or more\n",
                 display.constData(), roots.data->root_depth);
    return std::nullopt;
  }
  return c;
}

} // namespace

int main(int argc, char *argv[]) {
  pigmora::OpenStandardDescriptors();
  // Staying on top, placing windows and moving the pointer need X11: under Wayland, run
  // through XWayland when it is there, unless a platform was asked for.
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  const std::optional<Platform> platform = chosenPlatform();
  if (!platform)
    return 1;
  X11Probe probe;
  if (*platform == Platform::X11) {
    std::optional<X11Probe> opened = probeX11Display();
    if (!opened)
      return 1;
    probe = std::move(*opened);
  }
  FontConfigurationLoad fontConfiguration; // on another core, once the toolkit has its platform

  // Every argument is the user's and only sets the gamma: the toolkit sees none of them, so
  // that "-reverse", "-title" or "-style" cannot change the windows. The display and the
  // platform come from the environment.
  const auto startGamma =
      argc > 1 ? MainWindow::StartGamma::TwoPointTwo : MainWindow::StartGamma::OnePointEight;
  int toolkitArgc = argc > 0 ? 1 : 0;
  QApplication app(toolkitArgc, argv);
  probe.reset();
  const auto madeUpClearFilter = ignoreMadeUpSelectionClears();
  QApplication::setApplicationName(QString::fromLatin1(kProgramName));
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
