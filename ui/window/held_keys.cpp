#include "ui/window/held_keys.h"

#include "x11/display.h"
#include "x11/xcb_helpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace {

const char *const kFilterName = "pigmoraHeldKeys";

// Whether the X server has the key down now. The server sends a repeat as a release and a
// press at once, and the toolkit tells it from a real release only when the press has
// already come in; asking the server is sure. False off X11.
bool serverHasKeyDown(quint32 keycode) {
  xcb_connection_t *c = keycode == 0 || keycode > 255 ? nullptr : x11Connection();
  if (!c)
    return false;
  pigmora::xcb::Reply<xcb_query_keymap_reply_t> keymap(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
  return keymap && (keymap->keys[keycode / 8] & (1u << (keycode % 8)));
}

class HeldKeys : public QObject {
public:
  explicit HeldKeys(QObject *parent) : QObject(parent) {
    setObjectName(QString::fromLatin1(kFilterName));
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride)
      return false;
    // Every key event reaches the native window first, and a shortcut is offered there
    // before it fires: that is where a stray repeat is stopped.
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const quint32 keycode = key->nativeScanCode();
    // The server's code tells the keys apart on X11; elsewhere the toolkit's key does.
    const quint64 id = keycode ? quint64(keycode) << 32 : quint64(quint32(key->key()));
    Held &held = keys_[id];

    bool repeat = key->isAutoRepeat();
    if (type == QEvent::KeyRelease) {
      const bool unmarked = !repeat && serverHasKeyDown(keycode);
      repeat = repeat || unmarked;
      if (unmarked)
        held.unmarkedReleaseTime = key->timestamp();
      if (!repeat) {
        const QPointer<QWindow> downIn = held.window;
        const bool known = held.known;
        keys_.remove(id);
        // A release whose press the program never saw is let be.
        return known && downIn != window;
      }
      // A repeat the toolkit took for a real release goes nowhere: it would choose a colour
      // in the palette, or click a button.
      if (unmarked)
        return true;
    } else if (!repeat && key->timestamp() == held.unmarkedReleaseTime) {
      repeat = true; // the press of a repeat whose release was taken for a real one
    }
    if (!repeat) {
      held.window = window;
      held.known = true;
      return false; // a fresh press acts wherever it lands
    }
    if (held.known && held.window == window)
      return false;
    // Claiming the shortcut for the window keeps the command from firing; the key press
    // that follows is then dropped too.
    if (type == QEvent::ShortcutOverride)
      event->accept();
    return true;
  }

private:
  struct Held {
    QPointer<QWindow> window;                  // where the key went down
    bool known = false;                        // the press came while the program watched
    quint64 unmarkedReleaseTime = ~quint64(0); // a repeat's release and press share it
  };
  QHash<quint64, Held> keys_;
};

} // namespace

void keepHeldKeysInTheirWindow() {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app ||
      app->findChild<QObject *>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly))
    return;
  app->installEventFilter(new HeldKeys(app));
}
