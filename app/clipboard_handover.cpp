#include "app/clipboard_handover.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "x11/deadline.h"
#include "x11/display.h"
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
#include <utility>
#include <vector>

extern char **environ;

namespace {

using pigmora::Clock;
using pigmora::MillisecondsUntil;

// How long the end may wait for the holder to confirm that it has the clipboard.
constexpr auto kHandoverTimeout = std::chrono::milliseconds(1000);

xcb_window_t clipboardOwner(xcb_connection_t *c) {
  const xcb_atom_t clipboard = pigmora::xcb::Intern(c, "CLIPBOARD");
  return clipboard == XCB_ATOM_NONE ? xcb_window_t(XCB_WINDOW_NONE)
                                    : pigmora::xcb::SelectionOwner(c, clipboard);
}

std::string userName(uid_t id) {
  const passwd *account = getpwuid(id);
  return account ? std::string(account->pw_name) : std::to_string(id);
}

std::string groupName(gid_t id) {
  const group *entry = getgrgid(id);
  return entry ? std::string(entry->gr_name) : std::to_string(id);
}

// Whether anyone but root and the user is in the group: listed as a member of it, under any
// of its names (two groups may share a number, as `groupadd -o` makes them), or having it as
// their own primary group. A listed name that no account answers to counts as someone else,
// for its account may only be out of reach. A group no one is in (Debian's staff, which owns
// /usr/local) lets no one else write what it may write; and the holder runs as the user.
bool othersAreIn(gid_t id) {
  const auto someoneElse = [](uid_t account) { return account != 0 && account != getuid(); };
  std::vector<std::string> members;
  const auto list = [&members](const group &entry) {
    for (char **member = entry.gr_mem; member && *member; ++member)
      members.emplace_back(*member);
  };
  // Asked by number too: a directory service may not list its groups one by one.
  if (const group *entry = getgrgid(id))
    list(*entry);
  setgrent();
  while (const group *entry = getgrent()) {
    if (entry->gr_gid == id)
      list(*entry);
  }
  endgrent();
  for (const std::string &name : members) {
    const passwd *account = getpwnam(name.c_str());
    if (!account || someoneElse(account->pw_uid))
      return true;
  }
  bool others = false;
  setpwent();
  while (const passwd *account = getpwent()) {
    if (account->pw_gid == id && someoneElse(account->pw_uid)) {
      others = true;
      break;
    }
  }
  endpwent();
  return others;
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
  if (groupWrites && othersAreIn(info.st_gid))
    return "group " + groupName(info.st_gid) + " may write to " + path +
           ", and others are in it";
  for (const posix_acl_xattr_entry &entry : *acl) {
    if (!(entry.e_perm & mask & ACL_WRITE))
      continue;
    if (entry.e_tag == ACL_USER && entry.e_id != getuid() && entry.e_id != 0)
      return "the ACL of " + path + " lets " + userName(entry.e_id) + " write to it";
    if (entry.e_tag == ACL_GROUP && othersAreIn(entry.e_id))
      return "the ACL of " + path + " lets group " + groupName(entry.e_id) + " write to it";
  }
  return {};
}

// The holder opened for running; or why it is not trusted; or, when there is none, why not.
struct Holder {
  int fd = -1;
  std::string refusal;
  std::string absence;
};

Holder refused(std::string why) { return {-1, std::move(why), {}}; }
Holder none(int error) { return {-1, {}, std::strerror(error)}; }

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
    return refused(failed("/"));
  if (std::string why = whoElseCanChange("/", info, accessAclAt("/")); !why.empty())
    return refused(why);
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
      return errno == ENOENT || errno == ENOTDIR ? none(errno) : refused(failed(path));
    if (S_ISLNK(info.st_mode)) {
      // Its folder is checked; its owner could still replace it in a sticky one.
      if (info.st_uid != 0 && info.st_uid != getuid())
        return refused(path + " belongs to " + userName(info.st_uid));
      if (++links > kMaxLinks)
        return refused(path + ": too many links");
      std::string target(PATH_MAX, '\0');
      const ssize_t length = readlink(path.c_str(), target.data(), target.size());
      if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return refused(failed(path));
      target.resize(static_cast<std::size_t>(length));
      if (target.front() == '/')
        folder.assign(1, '/');
      push(target);
      continue;
    }
    if (!S_ISDIR(info.st_mode))
      break;
    if (std::string why = whoElseCanChange(path, info, accessAclAt(path)); !why.empty())
      return refused(why);
    folder = path;
  }
  if (!names.empty())
    return none(ENOTDIR); // a file where a folder should be: there is no holder
  if (!S_ISREG(info.st_mode) || !(info.st_mode & 0111))
    return refused(path + " is not a program file");
  // Opened for reading where the user may read it, so that its ACL is read from the
  // descriptor itself; non-blocking, so that a pipe put there in the meantime cannot hold the
  // end up. A program the user may only run (mode 0711, as root may install one) is opened as
  // a path alone, which cannot be read from: its ACL is read by its name, and seen to belong
  // to the file still there after. Its folder, checked above, lets no one else put another
  // file in its place.
  int holder = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const bool readable = holder >= 0;
  if (!readable && errno == EACCES)
    holder = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (holder < 0)
    return refused(failed(path));
  const auto same = [](const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  };
  const struct stat checked = info;
  std::string why;
  if (fstat(holder, &info) != 0) {
    why = failed(path);
  } else if (!same(info, checked)) {
    why = path + " was replaced while it was checked";
  } else {
    const auto acl = readable ? accessAclOf(holder) : accessAclAt(path);
    struct stat after {};
    if (!readable && (lstat(path.c_str(), &after) != 0 || !same(after, info)))
      why = path + " was replaced while it was checked";
    else
      why = whoElseCanChange(path, info, acl);
  }
  if (!why.empty()) {
    close(holder);
    return refused(why);
  }
  return {holder, {}, {}};
}

// The holder of this build, opened: the one built beside the program when it runs from its
// build tree, otherwise the installed one in libexec. Never whatever lies beside a copy of
// the program. When none can be run, the path is that of the first one found, with why it is
// not trusted; when none is there, that of the one beside the program.
Holder openHolder(QString *path) {
  const QString program =
      QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  if (!program.isEmpty() &&
      program == QFileInfo(QStringLiteral(PIGMORA_BUILD_PROGRAM)).canonicalFilePath()) {
    *path = QStringLiteral(PIGMORA_BUILD_HOLDER);
    return openTrustedHolder(*path);
  }
  // Installed under another prefix than the configured one: libexec lies beside bin.
  const QString relocated = QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" PIGMORA_LIBEXEC_FROM_BIN "/pigmora-clipboard");
  *path = relocated;
  Holder beside = openTrustedHolder(relocated);
  if (beside.fd >= 0)
    return beside;
  Holder installed = openTrustedHolder(QStringLiteral(PIGMORA_INSTALLED_HOLDER));
  if (installed.fd >= 0 || (beside.refusal.empty() && !installed.refusal.empty())) {
    *path = QStringLiteral(PIGMORA_INSTALLED_HOLDER);
    return installed;
  }
  return beside;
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

// What came of starting the holder: whether it holds the clipboard (it does not when a newer
// copy stands, or when it has not said so in time), and why it could not start, if it could
// not.
struct Start {
  bool holding = false;
  std::string failure;
};

// Starts the opened holder with the text on its standard input, and waits for its report.
Start startHolder(int holder, const QByteArray &display, xcb_window_t owner,
                  const QByteArray &text) {
  int input[2], report[2];
  if (pipe2(input, O_CLOEXEC) != 0)
    return {false, std::strerror(errno)};
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    close(input[0]);
    close(input[1]);
    return {false, std::strerror(error)};
  }
  const QByteArray ownerId = QByteArray::number(owner);
  char name[] = "pigmora-clipboard";
  char *argv[] = {name, const_cast<char *>(display.constData()),
                  const_cast<char *>(ownerId.constData()), nullptr};
  // What the child writes in place of the holder's report when the holder does not start.
  constexpr char kNotStarted = 'E';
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
    // Not in the program's folder: with an empty entry in LD_LIBRARY_PATH the loader would
    // look for the holder's libraries there, and it may be a folder others write to.
    if (chdir("/") == 0) {
      // Kept open across the start: a holder that is a script is read through it. Run from
      // the descriptor itself, which needs no /proc.
      fcntl(holder, F_SETFD, 0);
      execveat(holder, "", argv, environ, AT_EMPTY_PATH);
    }
    const int error = errno;
    char failure[1 + sizeof error] = {kNotStarted};
    std::memcpy(failure + 1, &error, sizeof error);
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, failure, sizeof failure);
    _exit(127);
  }
  const int forkError = errno;
  close(input[0]);
  close(report[1]);

  Start start;
  if (pid > 0) {
    const auto deadline = Clock::now() + kHandoverTimeout;
    std::signal(SIGPIPE, SIG_IGN); // a holder that gave up must not end us with the signal
    writeAll(input[1], text, deadline);
    pollfd in{report[0], POLLIN, 0};
    char answer[1 + sizeof(int)] = {};
    const ssize_t n = poll(&in, 1, MillisecondsUntil(deadline)) > 0
                          ? read(report[0], answer, sizeof answer)
                          : -1;
    if (n == 0) {
      start.failure = "it ended without taking the clipboard";
    } else if (n == sizeof answer && answer[0] == kNotStarted) {
      int error = 0;
      std::memcpy(&error, answer + 1, sizeof error);
      start.failure = std::strerror(error);
    } else {
      start.holding = n > 0 && answer[0] == '1';
    }
  } else {
    close(input[1]);
    start.failure = std::strerror(forkError);
  }
  close(report[0]);
  return start;
}

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> ignoreMadeUpSelectionClears() {
  // A SelectionClear from the server says that another program has taken the selection; one
  // that a client sent (the send-event bit) says nothing, as anyone may send it. Believed,
  // it would empty the clipboard under the user and leave nothing to keep at the end.
  class Filter final : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
      return type == "xcb_generic_event_t" &&
             static_cast<const xcb_generic_event_t *>(message)->response_type ==
                 (XCB_SELECTION_CLEAR | 0x80);
    }
  };
  auto filter = std::make_unique<Filter>();
  QCoreApplication::instance()->installNativeEventFilter(filter.get());
  return filter;
}

void keepClipboardAfterExit() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  QClipboard *clipboard = QGuiApplication::clipboard();
  // The selected text is not kept, and must not hold up the end: the toolkit would offer it
  // to a clipboard manager and wait for an answer for seconds.
  if (clipboard->ownsSelection())
    clipboard->clear(QClipboard::Selection);
  xcb_connection_t *c = x11Connection();
  if (!c || !clipboard->ownsClipboard())
    return;
  const QString text = clipboard->text();
  if (text.isEmpty())
    return;
  QString path;
  const Holder holder = openHolder(&path);
  // The toolkit offers the text to a clipboard manager, if one runs, when the holder does not
  // take it.
  const auto say = [&path](const char *what, const std::string &why) {
    std::fprintf(stderr,
                 "pigmora: the clipboard helper at %s %s (%s); the code stays on the clipboard "
                 "only while Pigmora runs\n",
                 QFile::encodeName(QDir::cleanPath(path)).constData(), what, why.c_str());
  };
  if (holder.fd < 0) {
    if (!holder.refusal.empty())
      say("is not trusted", holder.refusal);
    else
      say("could not start", holder.absence);
    return;
  }
  const Start start =
      startHolder(holder.fd, x11DisplayName(), clipboardOwner(c), text.toUtf8());
  close(holder.fd);
  if (!start.failure.empty())
    say("could not start", start.failure);
  if (!start.holding)
    return;
  // The holder has the clipboard: let the toolkit see that it has lost it, or it would offer
  // the text to a clipboard manager as it shuts down and wait for the answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  while (clipboard->ownsClipboard() && Clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}
