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
//   clipboard_manager_stub glancing asks the clipboard's owner only which types it offers
//                                   (TARGETS), never for the text, and says it saved it
//   clipboard_manager_stub hollow   as saving, but once it has taken the clipboard up it
//                                   refuses every request for the text
//   clipboard_manager_stub mute     as saving, but once it has taken the clipboard up it
//                                   never answers a request
//   clipboard_manager_stub watch    no manager: polls the clipboard's owner every 50 ms and
//                                   prints each owner in turn as "WINDOW MS" (0x0: none; MS
//                                   since it started), the first at once
//   clipboard_manager_stub owner    no manager: a program that owns the clipboard and goes on
//                                   running after it has lost it; prints its window's id
//   clipboard_manager_stub clear    no manager: tells the clipboard's owner it has lost the
//                                   clipboard, which it has not (a made-up SelectionClear,
//                                   dated now), prints "sent" and ends
//
// The managers print their window's id once they own CLIPBOARD_MANAGER, "asked" when they are
// asked to save the clipboard, and "took" when they take the clipboard up; they run until
// killed or the display closes.
#include "x11/xcb_helpers.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using pigmora::xcb::Reply;

xcb_connection_t *c;
xcb_window_t window;

xcb_atom_t Intern(const char *name) { return pigmora::xcb::Intern(c, name); }

xcb_window_t Owner(xcb_atom_t selection) { return pigmora::xcb::SelectionOwner(c, selection); }

void Notify(const xcb_selection_request_event_t &request, xcb_atom_t property) {
  pigmora::xcb::NotifySelection(c, request, property);
}

// Asks the clipboard's owner for the target (its text, as a manager does when told to save
// it); the answer's bytes, empty when refused.
std::string FetchClipboard(xcb_atom_t clipboard, xcb_atom_t target, xcb_atom_t property,
                           xcb_timestamp_t time) {
  xcb_convert_selection(c, window, clipboard, target, property, time);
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

// The server's time now, read off a property change on our window.
xcb_timestamp_t ServerTime() {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  return pigmora::xcb::ServerTime(c, window);
}

} // namespace

int main(int argc, char *argv[]) {
  const char *mode = argc > 1 ? argv[1] : "silent";
  const auto is = [mode](const char *name) { return std::strcmp(mode, name) == 0; };
  const bool careless = is("careless"), hollow = is("hollow"), mute = is("mute");
  const bool saving = careless || hollow || mute || is("saving");
  const bool forgetful = is("forgetful"), glancing = is("glancing");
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
    // A time of now, later than any claim: an owner that goes by the time alone believes it.
    clear.time = ServerTime();
    clear.owner = Owner(clipboard);
    clear.selection = clipboard;
    xcb_send_event(c, 0, clear.owner, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&clear));
    // A round trip: once it is back, the server has passed the event on, ahead of anything a
    // check asks the owner after.
    Owner(clipboard);
    std::puts(clear.owner == XCB_WINDOW_NONE ? "no owner" : "sent");
    return 0;
  }
  if (is("watch")) {
    const auto start = std::chrono::steady_clock::now();
    for (xcb_window_t seen = 1;; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      const xcb_window_t owner = Owner(clipboard);
      if (xcb_connection_has_error(c))
        return 0;
      if (owner == seen)
        continue;
      seen = owner;
      std::printf("0x%x %lld\n", owner,
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count()));
      std::fflush(stdout);
    }
  }
  if (is("owner")) {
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
  std::printf("0x%x\n", window);
  std::fflush(stdout);

  std::string saved;
  bool waitingForOwnerToGo = false;
  bool holding = false; // has taken the clipboard up
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> owned(event);
      if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
        continue;
      const auto &request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
      if (request.selection == manager && request.target == saveTargets) {
        std::puts("asked");
        std::fflush(stdout);
        if (forgetful) {
          Notify(request, request.property);
          continue;
        }
        if (glancing) {
          const bool offered =
              !FetchClipboard(clipboard, targets, stubText, request.time).empty();
          Notify(request, offered ? request.property : xcb_atom_t(XCB_ATOM_NONE));
          continue;
        }
        if (!saving)
          continue; // silent: the requestor waits in vain
        saved = FetchClipboard(clipboard, utf8, stubText, request.time);
        Notify(request, saved.empty() ? xcb_atom_t(XCB_ATOM_NONE) : request.property);
        waitingForOwnerToGo = !saved.empty() && !careless;
      } else if (request.selection == clipboard && holding && mute) {
        continue; // the requestor waits in vain
      } else if (request.selection == clipboard && holding && hollow) {
        Notify(request, XCB_ATOM_NONE);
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
      holding = Owner(clipboard) == window;
      if (holding) {
        std::puts("took");
        std::fflush(stdout);
      }
    }
    // A real manager hears at once that the clipboard is free; polling often keeps the
    // stand-in well inside the half second the holder waits for it, on a busy machine too.
    poll(&fd, 1, waitingForOwnerToGo ? 10 : -1);
  }
}
