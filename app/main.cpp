#include "clipboard_handover.h"
#include "exit_signals.h"
#include "look.h"
#include "main_window.h"
#include "sample_window.h"

#include <QApplication>
#include <QIcon>

#include <cstring>

namespace {

bool PlatformChosen(int argc, char *argv[]) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return true;
  return false;
}

} // namespace

int main(int argc, char *argv[]) {
  // Staying on top, placing windows and moving the pointer need X11: under Wayland, run
  // through XWayland when it is there, unless a platform was asked for.
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY") && !PlatformChosen(argc, argv))
    qputenv("QT_QPA_PLATFORM", "xcb");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pigmora."));
  TurnOffStylePixmapCache();
  QApplication::setDesktopFileName(QStringLiteral("org.example.Pigmora"));
  QIcon icon(QStringLiteral(":/icons/pigmora-32.png"));
  icon.addFile(QStringLiteral(":/icons/pigmora-48.png"));
  QApplication::setWindowIcon(icon);

  // QApplication has taken its own options (-display, -platform, -style ...) by now.
  const int argumentCount = static_cast<int>(QCoreApplication::arguments().size()) - 1;
  TForm1 mainWindow(argumentCount);
  TForm2 sampleWindow; // hidden until the sample command shows it
  EndLoopOnTerminationSignals();
  const int status = QApplication::exec();
  KeepClipboardAfterExit();
  return status;
}
