// Small helpers for asking the X server through xcb, shared by the windows and by the
// clipboard holder, which has no Qt.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pigmora::xcb {

struct FreeDeleter {
  void operator()(void *p) const { std::free(p); }
};
// A reply or an event from xcb, which its receiver frees.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The atom of a name, made if the server has none yet; XCB_ATOM_NONE if it does not answer.
inline xcb_atom_t Intern(xcb_connection_t *c, const char *name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window that owns a selection, or XCB_WINDOW_NONE.
inline xcb_window_t SelectionOwner(xcb_connection_t *c, xcb_atom_t selection) {
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
  return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace pigmora::xcb
