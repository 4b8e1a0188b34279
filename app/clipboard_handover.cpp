#include "clipboard_handover.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "deadline.h"
#include "xcb_helpers.h"

#include <endian.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

extern char **environ;

namespace {

using pigmora::Clock;
using pigmora::MillisecondsUntil;

// How long the end may wait for the holder to confirm that it has the clipboard.
constexpr auto kHandoverTimeout = std::chrono::milliseconds(1000);

xcb_connection_t *connection() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t clipboardOwner(xcb_connection_t *c) {
  const xcb_atom_t clipboard = pigmora::xcb::Intern(c, "CLIPBOARD");
  return clipboard == XCB_ATOM_NONE ? xcb_window_t(XCB_WINDOW_NONE)
                                    : pigmora::xcb::SelectionOwner(c, clipboard);
}

// The display the program is connected to, as it was opened: the holder must serve that
// one, whatever the environment it inherits says.
QByteArray displayName() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (Display *display = x11 ? x11->display() : nullptr)
    return QByteArray(DisplayString(display));
  return qgetenv("DISPLAY");
}

// The user's group counts as the user's when it is the user's private one (named after them).
bool groupIsPrivate() {
  const passwd *account = getpwuid(getuid());
  const group *ownGroup = getgrgid(getgid());
  return account && ownGroup && std::strcmp(account->pw_name, ownGroup->gr_name) == 0;
}

// True when the access ACL read at that path lets a named user other than the user and root,
// or any named group, write. The owning group's entry shows in the mode's group bits, which
// the caller reads. A folder's default ACL concerns only what is made in it later.
bool aclLetsOthersWrite(const char *path, bool followLink) {
  const char *name = "system.posix_acl_access";
  const auto read = [&](void *value, std::size_t size) {
    return followLink ? getxattr(path, name, value, size) : lgetxattr(path, name, value, size);
  };
  const ssize_t size = read(nullptr, 0);
  if (size < 0)
    return errno != ENODATA && errno != ENOTSUP; // no ACL, or a file system without them
  std::vector<char> acl(static_cast<std::size_t>(size));
  posix_acl_xattr_header header{};
  if (read(acl.data(), acl.size()) != size || acl.size() < sizeof header)
    return true;
  std::memcpy(&header, acl.data(), sizeof header);
  if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION)
    return true;
  for (std::size_t at = sizeof header; at + sizeof(posix_acl_xattr_entry) <= acl.size();
       at += sizeof(posix_acl_xattr_entry)) {
    posix_acl_xattr_entry entry{};
    std::memcpy(&entry, acl.data() + at, sizeof entry);
    const uid_t id = le32toh(entry.e_id);
    const unsigned tag = le16toh(entry.e_tag);
    if ((le16toh(entry.e_perm) & ACL_WRITE) &&
        (tag == ACL_GROUP || (tag == ACL_USER && id != getuid() && id != 0)))
      return true;
  }
  return false;
}

// Belongs to root or the user, and nobody else may write to it, by its mode or its ACL
// (read at aclPath). A folder writable by all passes only when it keeps others' entries
// apart (sticky, as /tmp): then no one but its owner, root or the user can rename or remove
// what the user put there. One writable by the user's own group passes when that group is
// the user's private one.
bool onlyTheUserCanChange(const struct stat &info, const char *aclPath, bool followLink) {
  if (info.st_uid != 0 && info.st_uid != getuid())
    return false;
  if (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX))
    return true;
  if ((info.st_mode & S_IWOTH) ||
      ((info.st_mode & S_IWGRP) && !(info.st_gid == getgid() && groupIsPrivate())))
    return false;
  return !aclLetsOthersWrite(aclPath, followLink);
}

// The folder and every one above it (it is canonical: no link among them).
bool foldersOnlyTheUserCanChange(QByteArray folder) {
  for (;;) {
    struct stat info {};
    if (lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !onlyTheUserCanChange(info, folder.constData(), false))
      return false;
    if (folder == "/")
      return true;
    const int slash = folder.lastIndexOf('/');
    folder = slash > 0 ? folder.left(slash) : QByteArray("/");
  }
}

// The holder at that path, opened for running, or -1 when anyone but root and the user could
// have put it there or changed it since: it, and every folder above it. The file itself
// must not be a link, and what runs is the descriptor checked, so that nothing can be
// swapped in between.
int openTrustedHolder(const QString &candidate) {
  const QFileInfo file(candidate);
  const QByteArray folder =
      QFile::encodeName(QFileInfo(file.absolutePath()).canonicalFilePath());
  if (folder.isEmpty() || !foldersOnlyTheUserCanChange(folder))
    return -1;
  const QByteArray path = folder + '/' + QFile::encodeName(file.fileName());
  const int holder = open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (holder < 0)
    return -1;
  // An O_PATH descriptor has no extended attributes of its own; its /proc link reaches the
  // file's.
  const QByteArray opened = "/proc/self/fd/" + QByteArray::number(holder);
  struct stat info {};
  if (fstat(holder, &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & 0111) ||
      !onlyTheUserCanChange(info, opened.constData(), true)) {
    close(holder);
    return -1;
  }
  return holder;
}

// The holder of this build, opened: the one built beside the program when it runs from its
// build tree, otherwise the installed one in libexec. Never whatever lies beside a copy of
// the program. -1 when there is none to trust.
int openHolder() {
  const QString program =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  if (!program.isEmpty() &&
      program == QFileInfo(QStringLiteral(PIGMORA_BUILD_PROGRAM)).canonicalFilePath())
    return openTrustedHolder(QStringLiteral(PIGMORA_BUILD_HOLDER));
  // Installed under another prefix than the configured one: libexec lies beside bin.
  const int relocated =
      openTrustedHolder(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" PIGMORA_LIBEXEC_FROM_BIN "/pigmora-clipboard"));
  return relocated >= 0 ? relocated
                        : openTrustedHolder(QStringLiteral(PIGMORA_INSTALLED_HOLDER));
}

// Writes the text without ever blocking past the deadline, then closes the pipe.
void writeAll(int fd, const QByteArray &text, Clock::time_point deadline) {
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

// Starts the opened holder with the text on its standard input; true once it reports that
// it holds the clipboard.
bool startHolder(int holder, const QByteArray &display, xcb_window_t owner,
                 const QByteArray &text) {
  int input[2], report[2];
  if (pipe2(input, O_CLOEXEC) != 0)
    return false;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  const QByteArray ownerId = QByteArray::number(owner);
  char name[] = "pigmora-clipboard";
  char *argv[] = {name, const_cast<char *>(display.constData()),
                  const_cast<char *>(ownerId.constData()), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here: the toolkit's threads were not copied.
    dup2(input[0], STDIN_FILENO);
    dup2(report[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null > STDERR_FILENO) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
    // Kept open across the start: a holder that is a script is read through it.
    fcntl(holder, F_SETFD, 0);
    fexecve(holder, argv, environ);
    _exit(127);
  }
  close(input[0]);
  close(report[1]);

  bool holding = false;
  if (pid > 0) {
    const auto deadline = Clock::now() + kHandoverTimeout;
    std::signal(SIGPIPE, SIG_IGN); // a holder that gave up must not end us with the signal
    writeAll(input[1], text, deadline);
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

void keepClipboardAfterExit() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  QClipboard *clipboard = QGuiApplication::clipboard();
  // The selected text is not kept, and must not hold up the end: the toolkit would offer it
  // to a clipboard manager and wait for an answer for seconds.
  if (clipboard->ownsSelection())
    clipboard->clear(QClipboard::Selection);
  xcb_connection_t *c = connection();
  if (!c || !clipboard->ownsClipboard())
    return;
  const QString text = clipboard->text();
  const int holder = text.isEmpty() ? -1 : openHolder();
  if (holder < 0)
    return; // the toolkit offers the text to a clipboard manager, if one runs
  const bool holding = startHolder(holder, displayName(), clipboardOwner(c), text.toUtf8());
  close(holder);
  if (!holding)
    return;
  // The holder has the clipboard: let the toolkit see that it has lost it, or it would offer
  // the text to a clipboard manager as it shuts down and wait for the answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  while (clipboard->ownsClipboard() && Clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}
