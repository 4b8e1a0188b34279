#include "app/clipboard_handover.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "x11/deadline.h"
#include "x11/xcb_helpers.h"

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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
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

std::string userName(uid_t id) {
  const passwd *account = getpwuid(id);
  return account ? std::string(account->pw_name) : std::to_string(id);
}

std::string groupName(gid_t id) {
  const group *entry = getgrgid(id);
  return entry ? std::string(entry->gr_name) : std::to_string(id);
}

// The user's own group: their primary one, named after them, with no one else in it, listed
// as a member or having it as their own primary group. Any other member could write what the
// group may write, and the holder runs as the user.
bool groupIsTheUsersOwn(gid_t id) {
  if (id != getgid())
    return false;
  const std::string name = userName(getuid());
  const group *entry = getgrgid(id);
  if (!entry || name != entry->gr_name)
    return false;
  for (char **member = entry->gr_mem; member && *member; ++member) {
    if (name != *member)
      return false;
  }
  bool alone = true;
  setpwent();
  while (const passwd *account = getpwent()) {
    if (account->pw_gid == id && account->pw_uid != getuid()) {
      alone = false;
      break;
    }
  }
  endpwent();
  return alone;
}

// The access ACL's entries as read by `read` (one of the getxattr calls), none for a file
// without one, nothing when it cannot be read or understood.
template <typename Read>
std::optional<std::vector<posix_acl_xattr_entry>> accessAcl(Read read) {
  const ssize_t size = read(nullptr, 0);
  if (size < 0) {
    if (errno == ENODATA || errno == ENOTSUP) // no ACL, or a file system without them
      return std::vector<posix_acl_xattr_entry>{};
    return std::nullopt;
  }
  std::vector<char> raw(static_cast<std::size_t>(size));
  posix_acl_xattr_header header{};
  if (read(raw.data(), raw.size()) != size || raw.size() < sizeof header)
    return std::nullopt;
  std::memcpy(&header, raw.data(), sizeof header);
  if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION)
    return std::nullopt;
  std::vector<posix_acl_xattr_entry> entries;
  for (std::size_t at = sizeof header; at + sizeof(posix_acl_xattr_entry) <= raw.size();
       at += sizeof(posix_acl_xattr_entry)) {
    posix_acl_xattr_entry entry{};
    std::memcpy(&entry, raw.data() + at, sizeof entry);
    entries.push_back({le16toh(entry.e_tag), le16toh(entry.e_perm), le32toh(entry.e_id)});
  }
  return entries;
}

constexpr const char *kAclName = "system.posix_acl_access";

std::optional<std::vector<posix_acl_xattr_entry>> accessAclAt(const std::string &path) {
  return accessAcl([&](void *value, std::size_t size) {
    return lgetxattr(path.c_str(), kAclName, value, size);
  });
}

std::optional<std::vector<posix_acl_xattr_entry>> accessAclOf(int fd) {
  return accessAcl(
      [&](void *value, std::size_t size) { return fgetxattr(fd, kAclName, value, size); });
}

// Why someone but root and the user could change the file or folder at that path, by its
// owner, its mode or its ACL; empty when no one could. A folder writable by all passes when
// it keeps others' entries apart (sticky, as /tmp): then no one but its owner, root or the
// user can rename or remove what the user put there. With an ACL, the mode's group bits are
// its mask, and the mask bounds what the owning group and every named entry may do.
std::string whoElseCanChange(const std::string &path, const struct stat &info,
                             const std::optional<std::vector<posix_acl_xattr_entry>> &acl) {
  if (info.st_uid != 0 && info.st_uid != getuid())
    return path + " belongs to " + userName(info.st_uid);
  if (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX))
    return {};
  if (info.st_mode & S_IWOTH)
    return "anyone may write to " + path;
  if (!acl)
    return "the ACL of " + path + " cannot be read";
  unsigned mask = ACL_READ | ACL_WRITE | ACL_EXECUTE;
  bool groupWrites = info.st_mode & S_IWGRP;
  for (const posix_acl_xattr_entry &entry : *acl) {
    if (entry.e_tag == ACL_MASK)
      mask = entry.e_perm;
  }
  for (const posix_acl_xattr_entry &entry : *acl) {
    if (entry.e_tag == ACL_GROUP_OBJ)
      groupWrites = entry.e_perm & mask & ACL_WRITE;
  }
  if (groupWrites && !groupIsTheUsersOwn(info.st_gid))
    return "group " + groupName(info.st_gid) + " may write to " + path +
           ", and others are in it";
  for (const posix_acl_xattr_entry &entry : *acl) {
    if (!(entry.e_perm & mask & ACL_WRITE))
      continue;
    if (entry.e_tag == ACL_USER && entry.e_id != getuid() && entry.e_id != 0)
      return "the ACL of " + path + " lets " + userName(entry.e_id) + " write to it";
    if (entry.e_tag == ACL_GROUP && !groupIsTheUsersOwn(entry.e_id))
      return "the ACL of " + path + " lets group " + groupName(entry.e_id) + " write to it";
  }
  return {};
}

// The holder opened for running, or why it is not trusted; neither when there is none.
struct Holder {
  int fd = -1;
  std::string refusal;
};

std::string failed(const std::string &path) { return path + ": " + std::strerror(errno); }

// The holder at that path, opened, when no one but root and the user could have put it there
// or changed it since: it, every folder above it, and every link on the way with every folder
// above what it points to. The path is followed one name at a time, so that what is checked
// is what is reached; what runs is the descriptor of the file checked, so that nothing can be
// swapped in between. Nothing here reads /proc, which a sandbox may not have.
Holder openTrustedHolder(const QString &candidate) {
  constexpr int kMaxLinks = 40;
  std::deque<std::string> names;
  const auto push = [&names](const std::string &path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      if (end > start)
        parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    names.insert(names.begin(), parts.begin(), parts.end());
  };
  push(QFile::encodeName(QFileInfo(candidate).absoluteFilePath()).toStdString());

  std::string folder = "/";
  struct stat info {};
  if (lstat("/", &info) != 0)
    return {-1, failed("/")};
  if (std::string why = whoElseCanChange("/", info, accessAclAt("/")); !why.empty())
    return {-1, why};
  std::string path;
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    if (name == ".")
      continue;
    if (name == "..") { // the folder above was checked on the way down
      const std::size_t slash = folder.rfind('/');
      folder = slash == 0 ? "/" : folder.substr(0, slash);
      continue;
    }
    path = (folder == "/" ? "" : folder) + '/' + name;
    if (lstat(path.c_str(), &info) != 0)
      return {-1, errno == ENOENT || errno == ENOTDIR ? std::string() : failed(path)};
    if (S_ISLNK(info.st_mode)) {
      // Its folder is checked; its owner could still replace it in a sticky one.
      if (info.st_uid != 0 && info.st_uid != getuid())
        return {-1, path + " belongs to " + userName(info.st_uid)};
      if (++links > kMaxLinks)
        return {-1, path + ": too many links"};
      std::string target(PATH_MAX, '\0');
      const ssize_t length = readlink(path.c_str(), target.data(), target.size());
      if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return {-1, failed(path)};
      target.resize(static_cast<std::size_t>(length));
      if (target.front() == '/')
        folder.assign(1, '/');
      push(target);
      continue;
    }
    if (!S_ISDIR(info.st_mode))
      break;
    if (std::string why = whoElseCanChange(path, info, accessAclAt(path)); !why.empty())
      return {-1, why};
    folder = path;
  }
  if (!names.empty())
    return {-1, {}}; // a file where a folder should be: there is no holder
  if (!S_ISREG(info.st_mode) || !(info.st_mode & 0111))
    return {-1, path + " is not a program file"};
  // Read, not just a path: the ACL is read from the descriptor itself. Non-blocking, so that
  // a pipe put there in the meantime cannot hold the end up.
  const int holder = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (holder < 0)
    return {-1, failed(path)};
  const struct stat checked = info;
  std::string why;
  if (fstat(holder, &info) != 0)
    why = failed(path);
  else if (info.st_dev != checked.st_dev || info.st_ino != checked.st_ino)
    why = path + " was replaced while it was checked";
  else
    why = whoElseCanChange(path, info, accessAclOf(holder));
  if (!why.empty()) {
    close(holder);
    return {-1, why};
  }
  return {holder, {}};
}

// The holder of this build, opened: the one built beside the program when it runs from its
// build tree, otherwise the installed one in libexec. Never whatever lies beside a copy of
// the program. When none can be trusted, the message says why of the first one found.
Holder openHolder(QString *refused) {
  const QString program =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  if (!program.isEmpty() &&
      program == QFileInfo(QStringLiteral(PIGMORA_BUILD_PROGRAM)).canonicalFilePath()) {
    *refused = QStringLiteral(PIGMORA_BUILD_HOLDER);
    return openTrustedHolder(*refused);
  }
  // Installed under another prefix than the configured one: libexec lies beside bin.
  const QString relocated = QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" PIGMORA_LIBEXEC_FROM_BIN "/pigmora-clipboard");
  Holder holder = openTrustedHolder(relocated);
  if (holder.fd >= 0)
    return holder;
  *refused = relocated;
  Holder installed = openTrustedHolder(QStringLiteral(PIGMORA_INSTALLED_HOLDER));
  if (installed.fd >= 0 || holder.refusal.empty()) {
    *refused = QStringLiteral(PIGMORA_INSTALLED_HOLDER);
    return installed;
  }
  return holder;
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
    // Kept open across the start: a holder that is a script is read through it. Run from the
    // descriptor itself, which needs no /proc.
    fcntl(holder, F_SETFD, 0);
    execveat(holder, "", argv, environ, AT_EMPTY_PATH);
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
  if (text.isEmpty())
    return;
  QString candidate;
  const Holder holder = openHolder(&candidate);
  if (holder.fd < 0) {
    if (!holder.refusal.empty())
      std::fprintf(stderr,
                   "pigmora: the clipboard helper at %s is not trusted (%s); the code stays on "
                   "the clipboard only while Pigmora runs\n",
                   QFile::encodeName(QDir::cleanPath(candidate)).constData(),
                   holder.refusal.c_str());
    return; // the toolkit offers the text to a clipboard manager, if one runs
  }
  const bool holding = startHolder(holder.fd, displayName(), clipboardOwner(c), text.toUtf8());
  close(holder.fd);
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
