#include "clipboard_handover.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

bool ClipboardManagerRunning() {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t *c = x11 ? x11->connection() : nullptr;
  if (!c)
    return false;
  const char name[] = "CLIPBOARD_MANAGER";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE)
    return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

QString HolderPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString &candidate :
       {dir + QStringLiteral("/" PIGMORA_LIBEXEC_FROM_BIN "/pigmora-clipboard"),
        dir + QStringLiteral("/pigmora-clipboard")}) {
    if (QFileInfo(candidate).isExecutable())
      return candidate;
  }
  return {};
}

void StartHolder(const QString &path, const QByteArray &text) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  const QByteArray program = QFile::encodeName(path);
  char *argv[] = {const_cast<char *>(program.constData()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
  if (spawned == 0) {
    // The text is a few dozen bytes, well within the pipe's buffer: this never blocks.
    std::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], text.constData(), text.size());
  }
  close(pipeFds[1]);
}

} // namespace

void KeepClipboardAfterExit() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard->ownsClipboard() || ClipboardManagerRunning())
    return; // nothing of ours, or the manager takes it over as we end
  const QString text = clipboard->text();
  const QString holder = HolderPath();
  if (!text.isEmpty() && !holder.isEmpty())
    StartHolder(holder, text.toUtf8());
}
