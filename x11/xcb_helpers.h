// Small helpers for asking the X server through xcb, shared by the windows and by the
// clipboard holder, which has no Qt.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::xcb {

struct FreeDeleter {
  void operator()(void *p) const { std::free(p); }
};
// A reply or an event from xcb, which its receiver frees.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The atoms known on each connection. A name keeps its atom while the server runs, so each
// name costs one round trip per connection, not one per look (the stay-on-top timer looks
// every few seconds). For a program's long-lived connections, asked from one thread.
inline std::map<std::pair<xcb_connection_t *, std::string>, xcb_atom_t> &KnownAtoms() {
  static std::map<std::pair<xcb_connection_t *, std::string>, xcb_atom_t> known;
  return known;
}

// Learns the atoms of several names in one round trip: every question is sent before the
// first answer is read. A name the server does not answer stays unknown, to be asked again.
inline void InternAll(xcb_connection_t *c, std::initializer_list<const char *> names) {
  auto &known = KnownAtoms();
  std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> asked;
  for (const char *name : names)
    if (!known.count({c, name}))
      asked.emplace_back(
          name, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
  for (auto &[name, cookie] : asked)
    if (Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)})
      known.emplace(std::make_pair(c, std::move(name)), reply->atom);
}

// The atom of a name, made if the server has none yet; XCB_ATOM_NONE if it does not answer.
inline xcb_atom_t Intern(xcb_connection_t *c, const char *name) {
  InternAll(c, {name});
  const auto found = KnownAtoms().find({c, name});
  return found != KnownAtoms().end() ? found->second : xcb_atom_t(XCB_ATOM_NONE);
}

// The window that owns a selection, or XCB_WINDOW_NONE.
inline xcb_window_t SelectionOwner(xcb_connection_t *c, xcb_atom_t selection) {
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
  return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// Tells the requestor of a selection whether its answer stands in property (XCB_ATOM_NONE:
// refused).
inline void NotifySelection(xcb_connection_t *c, const xcb_selection_request_event_t &request,
                            xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char *>(&notify));
  xcb_flush(c);
}

// The server's time now, read off an empty change to a property of window, which must
// select property changes. Events that come before that one are dropped: for a connection
// that is not yet serving anyone.
inline xcb_timestamp_t ServerTime(xcb_connection_t *c, xcb_window_t window) {
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  xcb_flush(c);
  while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
    Reply<xcb_generic_event_t> owned(event);
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
      return reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
  }
  return XCB_CURRENT_TIME;
}

} // namespace pigmora::xcb
