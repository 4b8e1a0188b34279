// Preloaded into a program under callgrind by bench/startup_profile.sh: the program ends
// at its first request to map a window, before the request is sent, so that the count of
// instructions runs from exec to the map request and no further.
#include <xcb/xcb.h>

#include <unistd.h>

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_map_window(xcb_connection_t * /*connection*/, xcb_window_t /*window*/) {
  _exit(0);
}

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_map_window_checked(xcb_connection_t * /*connection*/, xcb_window_t /*window*/) {
  _exit(0);
}
}
