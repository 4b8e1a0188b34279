// A stand-in clipboard manager for the real-window checks.
//
//   clipboard_manager_stub silent   owns CLIPBOARD_MANAGER and never answers
//   clipboard_manager_stub saving   answers SAVE_TARGETS: fetches the clipboard's text, says
//                                   it has it, and serves it once the owner has gone
//   clipboard_manager_stub careless fetches the clipboard's text, says it has it, and never
//                                   takes the clipboard up
//   clipboard_manager_stub forgetful says at once that it saved the clipboard without asking
//                                   for it, and keeps nothing (as some desktops' X11 bridges
//                                   do)
//   clipboard_manager_stub owner    no manager: a program that owns the clipboard and goes on
//                                   running after it has lost it; prints its window's id
//   clipboard_manager_stub clear    no manager: tells the clipboard's owner it has lost the
//                                   clipboard, which it has not (a made-up SelectionClear),
//                                   prints "sent" and ends
//
// The managers print "ready" once they own CLIPBOARD_MANAGER and run until killed or the
// display closes.
#include "xcb_helpers.h"

#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using pigmora::xcb::Reply;

xcb_connection_t *c;
xcb_window_t window;

xcb_atom_t Intern(const char *name) { return pigmora::xcb::Intern(c, name); }

xcb_window_t Owner(xcb_atom_t selection) { return pigmora::xcb::SelectionOwner(c, selection); }

void Notify(const xcb_selection_request_event_t &request, xcb_atom_t property) {
  pigmora::xcb::NotifySelection(c, request, property);
}

// Asks the clipboard's owner for its text, as a manager does when told to save it.
std::string FetchClipboard(xcb_atom_t clipboard, xcb_atom_t utf8, xcb_atom_t property,
                           xcb_timestamp_t time) {
  xcb_convert_selection(c, window, clipboard, utf8, property, time);
  xcb_flush(c);
  while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> owned(event);
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
      continue;
    const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
    if (notify->property == XCB_ATOM_NONE)
      return {};
    Reply<xcb_get_property_reply_t> value(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
    if (!value)
      return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(value.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
  }
  return {};
}

} // namespace

int main(int argc, char *argv[]) {
  const char *mode = argc > 1 ? argv[1] : "silent";
  const bool careless = std::strcmp(mode, "careless") == 0;
  const bool saving = careless || std::strcmp(mode, "saving") == 0;
  const bool forgetful = std::strcmp(mode, "forgetful") == 0;
  int screenNumber = 0;
  c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c))
    return 1;
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t manager = Intern("CLIPBOARD_MANAGER"), saveTargets = Intern("SAVE_TARGETS"),
                   clipboard = Intern("CLIPBOARD"), utf8 = Intern("UTF8_STRING"),
                   targets = Intern("TARGETS"), stubText = Intern("_STUB_TEXT");
  if (std::strcmp(mode, "clear") == 0) {
    xcb_selection_clear_event_t clear{};
    clear.response_type = XCB_SELECTION_CLEAR;
    clear.time = XCB_CURRENT_TIME;
    clear.owner = Owner(clipboard);
    clear.selection = clipboard;
    xcb_send_event(c, 0, clear.owner, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&clear));
    xcb_flush(c);
    std::puts(clear.owner == XCB_WINDOW_NONE ? "no owner" : "sent");
    return 0;
  }
  if (std::strcmp(mode, "owner") == 0) {
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    if (Owner(clipboard) != window)
      return 1;
    std::printf("0x%x\n", window);
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
      Reply<xcb_generic_event_t> owned(event);
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST)
        Notify(*reinterpret_cast<xcb_selection_request_event_t *>(event), XCB_ATOM_NONE);
    }
    return 0;
  }
  xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
  if (Owner(manager) != window)
    return 1;
  std::puts("ready");
  std::fflush(stdout);

  std::string saved;
  bool waitingForOwnerToGo = false;
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> owned(event);
      if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
        continue;
      const auto &request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
      if (request.selection == manager && request.target == saveTargets) {
        if (forgetful) {
          Notify(request, request.property);
          continue;
        }
        if (!saving)
          continue; // silent: the requestor waits in vain
        saved = FetchClipboard(clipboard, utf8, stubText, request.time);
        Notify(request, saved.empty() ? xcb_atom_t(XCB_ATOM_NONE) : request.property);
        waitingForOwnerToGo = !saved.empty() && !careless;
      } else if (request.selection == clipboard && request.target == utf8) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, utf8,
                            8, static_cast<std::uint32_t>(saved.size()), saved.data());
        Notify(request, request.property);
      } else if (request.selection == clipboard && request.target == targets) {
        const xcb_atom_t offered[] = {targets, utf8};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            XCB_ATOM_ATOM, 32, 2, offered);
        Notify(request, request.property);
      } else {
        Notify(request, XCB_ATOM_NONE);
      }
    }
    if (xcb_connection_has_error(c))
      return 0;
    if (waitingForOwnerToGo && Owner(clipboard) == XCB_WINDOW_NONE) {
      xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
      xcb_flush(c);
      waitingForOwnerToGo = false;
    }
    poll(&fd, 1, waitingForOwnerToGo ? 50 : -1);
  }
}
