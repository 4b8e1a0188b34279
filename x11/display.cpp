#include "x11/display.h"

#include "x11/xcb_helpers.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

QNativeInterface::QX11Application *x11Application() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

} // namespace

xcb_connection_t *x11Connection() {
  auto *x11 = x11Application();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t x11Root(xcb_connection_t *c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

QByteArray x11DisplayName() {
  auto *x11 = x11Application();
  Display *display = x11 ? x11->display() : nullptr;
  return display ? QByteArray(DisplayString(display)) : QByteArray();
}

bool xServerIsXwayland() {
  xcb_connection_t *connection = x11Connection();
  if (!connection)
    return false;
  static const bool xwayland = [c = connection] {
    // Xwayland 23.1 and later announce themselves with an extension; every Xwayland names
    // its outputs XWAYLAND0, XWAYLAND1 and so on.
    const char name[] = "XWAYLAND";
    const pigmora::xcb::Reply<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(name), name), nullptr));
    if (reply && reply->present)
      return true;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen *screen) {
      return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
  }();
  return xwayland;
}
