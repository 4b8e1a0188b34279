// Listens for launch notices on the root window, as a desktop's launch feedback does, and
// prints "listening" once it hears, then each whole message on a line ("remove: ID=..."),
// until killed or the display closes.
// A message comes in pieces of 20 bytes: the first as _NET_STARTUP_INFO_BEGIN, the rest as
// _NET_STARTUP_INFO, up to the byte 0 that ends it.
#include "x11/xcb_helpers.h"

#include <cstdio>
#include <string>

using pigmora::xcb::Intern;
using pigmora::xcb::Reply;

int main() {
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c))
    return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t begin = Intern(c, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Intern(c, "_NET_STARTUP_INFO");
  // Notices are sent to the root window with the property-change mask.
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  Reply<xcb_get_input_focus_reply_t> heard( // the server has the mask
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("listening\n");
  std::fflush(stdout);
  std::string message;
  while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(c)}) {
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
      continue;
    const auto *piece = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
    if (piece->format != 8 || (piece->type != begin && piece->type != more))
      continue;
    if (piece->type == begin)
      message.clear();
    for (const char byte : piece->data.data8) {
      if (byte == '\0') {
        std::printf("%s\n", message.c_str());
        std::fflush(stdout);
        message.clear();
        break;
      }
      message += byte;
    }
  }
  return 0;
}
