// pigmora-clipboard: keeps the text Pigmora copied pasteable after Pigmora has ended.
//
// On X11 the clipboard's text lives in the program that owns it. When Pigmora ends while
// it owns the clipboard and no clipboard manager runs, it starts this small program with
// the text on standard input. It takes the clipboard, serves the text to whoever asks, and
// ends as soon as another program takes the clipboard (a newer copy, or a later holder),
// or after a generous time, so that at most one ever runs.
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxText = 64 * 1024;
constexpr auto kLifetime = std::chrono::hours(12);

struct FreeDeleter {
  void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Intern(xcb_connection_t *c, const char *name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string ReadText() {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (text.size() < kMaxText && (n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  text.resize(std::min(text.size(), kMaxText));
  return text;
}

struct Atoms {
  xcb_atom_t clipboard, targets, timestamp, multiple, utf8, text, plain, plainUtf8;
};

// A server timestamp for taking the selection, read off a property change of our own.
xcb_timestamp_t ServerTime(xcb_connection_t *c, xcb_window_t window) {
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

void Answer(xcb_connection_t *c, const xcb_selection_request_event_t &request, const Atoms &a,
            const std::string &text, xcb_timestamp_t owned) {
  xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
  const xcb_atom_t t = request.target;
  if (t == a.targets) {
    const xcb_atom_t targets[] = {a.targets,   a.timestamp,     a.utf8, a.text,
                                  a.plainUtf8, XCB_ATOM_STRING, a.plain};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                        32, sizeof targets / sizeof targets[0], targets);
  } else if (t == a.timestamp) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER,
                        32, 1, &owned);
  } else if (t == a.utf8 || t == a.text || t == a.plainUtf8 || t == XCB_ATOM_STRING ||
             t == a.plain) {
    // Pigmora copies ASCII only, which every one of these targets carries unchanged.
    const xcb_atom_t type = (t == a.text) ? a.utf8 : t;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
  } else {
    property = XCB_ATOM_NONE; // refused: MULTIPLE and anything unknown
  }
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

} // namespace

int main() {
  const std::string text = ReadText();
  if (text.empty())
    return 0;
  // Out of the starting program's session, so that its end does not end this one.
  setsid();

  int screenNumber = 0;
  xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c))
    return 1;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    &mask);

  const Atoms a{Intern(c, "CLIPBOARD"),   Intern(c, "TARGETS"),
                Intern(c, "TIMESTAMP"),   Intern(c, "MULTIPLE"),
                Intern(c, "UTF8_STRING"), Intern(c, "TEXT"),
                Intern(c, "text/plain"),  Intern(c, "text/plain;charset=utf-8")};
  const xcb_timestamp_t owned = ServerTime(c, window);
  xcb_set_selection_owner(c, window, a.clipboard, owned);
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a.clipboard), nullptr));
  if (!owner || owner->owner != window)
    return 0;

  const auto deadline = std::chrono::steady_clock::now() + kLifetime;
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (std::chrono::steady_clock::now() < deadline) {
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> owned_event(event);
      switch (event->response_type & 0x7F) {
      case XCB_SELECTION_REQUEST:
        Answer(c, *reinterpret_cast<xcb_selection_request_event_t *>(event), a, text, owned);
        break;
      case XCB_SELECTION_CLEAR:
        return 0; // someone else has the clipboard now
      default:
        break;
      }
    }
    if (xcb_connection_has_error(c))
      return 0;
    poll(&fd, 1, 60 * 1000);
  }
  return 0;
}
