#include "clipboard_handover.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "deadline.h"
#include "xcb_helpers.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

extern char **environ;

namespace {

using pigmora::Clock;
using pigmora::MillisecondsUntil;

// How long the end may wait for the holder to confirm that it has the clipboard.
constexpr auto kHandoverTimeout = std::chrono::milliseconds(1000);

xcb_connection_t *Connection() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t ClipboardOwner(xcb_connection_t *c) {
  const xcb_atom_t clipboard = pigmora::xcb::Intern(c, "CLIPBOARD");
  return clipboard == XCB_ATOM_NONE ? xcb_window_t(XCB_WINDOW_NONE)
                                    : pigmora::xcb::SelectionOwner(c, clipboard);
}

// The display the program is connected to, as it was opened: the holder must serve that
// one, whatever the environment it inherits says.
QByteArray DisplayName() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (Display *display = x11 ? x11->display() : nullptr)
    return QByteArray(DisplayString(display));
  return qgetenv("DISPLAY");
}

// Nobody but root and the user can have put the file there or swapped it since: the file
// and every folder above it belong to one of them and no one else may write to them. A
// folder writable by all passes only when root owns it and it keeps others' entries apart
// (/tmp). A folder writable by the user's own group passes when that group is the user's
// private one.
bool OnlyTheUserCouldHavePlaced(const QByteArray &canonicalPath) {
  const uid_t user = getuid();
  const passwd *account = getpwuid(user);
  const group *ownGroup = getgrgid(getgid());
  const bool privateGroup =
      account && ownGroup && std::strcmp(account->pw_name, ownGroup->gr_name) == 0;
  QByteArray path = canonicalPath;
  for (;;) {
    struct stat info {};
    if (lstat(path.constData(), &info) != 0)
      return false;
    if (info.st_uid != 0 && info.st_uid != user)
      return false;
    const bool sharedDirectory =
        S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX);
    if ((info.st_mode & S_IWOTH) && !sharedDirectory)
      return false;
    if ((info.st_mode & S_IWGRP) && !sharedDirectory &&
        !(privateGroup && info.st_gid == getgid()))
      return false;
    if (path == "/")
      return true;
    const int slash = path.lastIndexOf('/');
    path = slash > 0 ? path.left(slash) : QByteArray("/");
  }
}

QString TrustedHolder(const QString &candidate) {
  const QString canonical = QFileInfo(candidate).canonicalFilePath();
  if (canonical.isEmpty() || !QFileInfo(canonical).isExecutable() ||
      !OnlyTheUserCouldHavePlaced(QFile::encodeName(canonical)))
    return {};
  return canonical;
}

// The holder of this build: the one built beside the program when it runs from its build
// tree, otherwise the installed one in libexec. Never whatever lies beside a copy of the
// program.
QString HolderPath() {
  const QString program =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  if (!program.isEmpty() &&
      program == QFileInfo(QStringLiteral(PIGMORA_BUILD_PROGRAM)).canonicalFilePath())
    return TrustedHolder(QStringLiteral(PIGMORA_BUILD_HOLDER));
  // Installed under another prefix than the configured one: libexec lies beside bin.
  const QString relocated = QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" PIGMORA_LIBEXEC_FROM_BIN "/pigmora-clipboard");
  const QString installed = TrustedHolder(relocated);
  return installed.isEmpty() ? TrustedHolder(QStringLiteral(PIGMORA_INSTALLED_HOLDER))
                             : installed;
}

// Writes the text without ever blocking past the deadline, then closes the pipe.
void WriteAll(int fd, const QByteArray &text, Clock::time_point deadline) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  qsizetype done = 0;
  while (done < text.size()) {
    const ssize_t n =
        write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
    if (n > 0) {
      done += n;
      continue;
    }
    pollfd out{fd, POLLOUT, 0};
    if ((n < 0 && errno != EAGAIN) || poll(&out, 1, MillisecondsUntil(deadline)) <= 0)
      break;
  }
  close(fd);
}

// Starts the holder with the text on its standard input; true once it reports that it
// holds the clipboard.
bool StartHolder(const QString &path, const QByteArray &display, xcb_window_t owner,
                 const QByteArray &text) {
  int input[2], report[2];
  if (pipe2(input, O_CLOEXEC) != 0)
    return false;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const QByteArray program = QFile::encodeName(path);
  const QByteArray ownerId = QByteArray::number(owner);
  char *argv[] = {const_cast<char *>(program.constData()),
                  const_cast<char *>(display.constData()),
                  const_cast<char *>(ownerId.constData()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(report[1]);

  bool holding = false;
  if (spawned == 0) {
    const auto deadline = Clock::now() + kHandoverTimeout;
    std::signal(SIGPIPE, SIG_IGN); // a holder that gave up must not end us with the signal
    WriteAll(input[1], text, deadline);
    pollfd in{report[0], POLLIN, 0};
    char answer = 0;
    holding = poll(&in, 1, MillisecondsUntil(deadline)) > 0 &&
              read(report[0], &answer, 1) == 1 && answer == '1';
  } else {
    close(input[1]);
  }
  close(report[0]);
  return holding;
}

} // namespace

void KeepClipboardAfterExit() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  QClipboard *clipboard = QGuiApplication::clipboard();
  // The selected text is not kept, and must not hold up the end: the toolkit would offer it
  // to a clipboard manager and wait for an answer for seconds.
  if (clipboard->ownsSelection())
    clipboard->clear(QClipboard::Selection);
  xcb_connection_t *c = Connection();
  if (!c || !clipboard->ownsClipboard())
    return;
  const QString text = clipboard->text();
  const QString holder = HolderPath();
  if (text.isEmpty() || holder.isEmpty())
    return; // the toolkit offers the text to a clipboard manager, if one runs
  if (!StartHolder(holder, DisplayName(), ClipboardOwner(c), text.toUtf8()))
    return;
  // The holder has the clipboard: let the toolkit see that it has lost it, or it would offer
  // the text to a clipboard manager as it shuts down and wait for the answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  while (clipboard->ownsClipboard() && Clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}
