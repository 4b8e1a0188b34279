// The program's own X display, as the toolkit opened it: the connection, its root window and
// what kind of server it is. Everything of the program that speaks to the X server directly
// starts here.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

// The toolkit's connection to the X server; null where the platform is not X11 (the tests'
// offscreen platform answers for X11 too, without a connection).
xcb_connection_t *x11Connection();

// The root window of the connection's first screen, where the window manager's lists are
// kept and where the pointer is moved.
xcb_window_t x11Root(xcb_connection_t *c);

// The display's name as the toolkit opened it ("" off X11): a helper started for it must
// serve that display, whatever the environment it inherits says.
QByteArray x11DisplayName();

// Whether the X server is Xwayland, asked once of the server itself; false off X11. There the
// compositor alone places windows and reads the screen.
bool xServerIsXwayland();
