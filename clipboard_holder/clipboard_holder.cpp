// pigmora-clipboard: keeps the text Pigmora copied pasteable after Pigmora has ended.
//
//   pigmora-clipboard [DISPLAY [OWNER]]
//
// On X11 the clipboard's text lives in the program that owns it. When Pigmora ends while it
// owns the clipboard, it starts this small program with the text (UTF-8) on standard input,
// the display it used and the window that owns the clipboard. The holder reads the text,
// detaches from whatever started it (which has it back at once), and takes the clipboard
// over, but only while OWNER still has it: a newer copy made by another program is never
// replaced. It writes "1" to standard output once it holds the clipboard ("0" when it does
// not), so that Pigmora can end knowing the text is safe. A clipboard manager, when one
// runs, is offered the text; once it confirms, the holder leaves it the clipboard as soon as
// Pigmora has gone, and if it does not confirm within about a second, the holder keeps the
// text itself. A manager's word is checked: one that says it saved the text without having
// asked the holder for it has kept nothing, and the holder stays; when nobody takes the
// clipboard up after the holder has left it, or the manager that took it does not give the
// text back, the holder takes it again. It serves the text to whoever asks and ends when
// another program really takes the clipboard or the display closes, so that at most one ever
// runs.
#include "clipboard_holder/clipboard_holder.h"

#include "x11/deadline.h"
#include "x11/standard_descriptors.h"
#include "x11/xcb_helpers.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using pigmora::Clock;
using pigmora::MillisecondsUntil;
using pigmora::OnDevNull;

// Far above any code or tag Pigmora copies, and small enough for one property change.
constexpr std::size_t kMaxText = 64 * 1024;
// A writer that neither writes nor closes is given up on after this long.
constexpr auto kReadTimeout = std::chrono::seconds(5);
constexpr auto kManagerTimeout = std::chrono::seconds(1);
// How long the clipboard waits for Pigmora to end once a manager has the text.
constexpr auto kHandOffTimeout = std::chrono::seconds(2);
// Once the holder has left the clipboard: how long a manager may take to take it up, and
// then to give the text back when asked.
constexpr auto kTakeUpTimeout = std::chrono::milliseconds(500);
constexpr auto kGiveBackTimeout = std::chrono::seconds(1);
constexpr auto kTakeUpPoll = std::chrono::milliseconds(50);

using pigmora::xcb::Intern;
using pigmora::xcb::Reply;
using pigmora::xcb::SelectionOwner;
using pigmora::xcb::ServerTime;

// The whole of standard input, or nothing when it is larger than kMaxText or does not end
// in time. Reading stops at the bound, so that a writer never waits on a full pipe.
std::optional<std::string> ReadText() {
  std::string text;
  char buffer[4096];
  const auto deadline = Clock::now() + kReadTimeout;
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, MillisecondsUntil(deadline)) <= 0)
      return std::nullopt; // the writer went quiet without closing
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0)
      return text;
    if (n < 0)
      return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxText)
      return std::nullopt;
  }
}

struct Text {
  std::string utf8;
  std::optional<std::string> latin1; // none when some character lies beyond U+00FF
};

// The text with its ISO 8859-1 form, or nothing when it is not well-formed UTF-8 (overlong
// forms and surrogates included).
std::optional<Text> Decode(const std::string &utf8) {
  constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  std::string latin1;
  bool fitsLatin1 = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > utf8.size())
      return std::nullopt;
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80)
        return std::nullopt;
      code = code << 6 | (next & 0x3Fu);
    }
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    fitsLatin1 = fitsLatin1 && code <= 0xFF;
    if (fitsLatin1)
      latin1.push_back(static_cast<char>(code));
    i += length;
  }
  return Text{utf8, fitsLatin1 ? std::optional(latin1) : std::nullopt};
}

// Out of the starting program's way: whatever started the holder has it back at once, and
// nothing it opened (a pipe to `cat`, a terminal, a folder on a disk to unmount) stays busy
// because of the holder, which goes on in a session of its own. Standard output stays until
// the claim has been reported.
void Detach() {
  OnDevNull(STDIN_FILENO);
  OnDevNull(STDERR_FILENO);
  if (chdir("/") != 0)
    _exit(1);
  if (close_range(3, ~0U, 0) != 0) {
    for (int fd = 3; fd < 1024; ++fd)
      close(fd);
  }
  const pid_t child = fork();
  if (child != 0)
    _exit(child > 0 ? 0 : 1);
  setsid();
}

void Report(bool holding) {
  const char answer = holding ? '1' : '0';
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &answer, 1);
  OnDevNull(STDOUT_FILENO);
}

struct Atoms {
  xcb_atom_t clipboard, targets, timestamp, utf8, text, plain, plainUtf8, manager, saveTargets,
      saved;
};

// Takes the clipboard, with the server grabbed so that nobody can copy between the look at
// the owner and the claim. With an expected owner (XCB_WINDOW_NONE: nobody), only while it
// still has it.
bool Claim(xcb_connection_t *c, xcb_window_t window, const Atoms &a,
           std::optional<xcb_window_t> expected, xcb_timestamp_t time) {
  xcb_grab_server(c);
  const bool ours = !expected || SelectionOwner(c, a.clipboard) == *expected;
  if (ours)
    xcb_set_selection_owner(c, window, a.clipboard, time);
  xcb_ungrab_server(c);
  return ours && SelectionOwner(c, a.clipboard) == window;
}

void Answer(xcb_connection_t *c, const xcb_selection_request_event_t &request, const Atoms &a,
            const Text &text, xcb_timestamp_t owned) {
  xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
  const xcb_atom_t t = request.target;
  const auto put = [&](xcb_atom_t type, std::uint8_t format, std::size_t count,
                       const void *data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, format,
                        static_cast<std::uint32_t>(count), data);
  };
  if (request.selection != a.clipboard) {
    property = XCB_ATOM_NONE;
  } else if (t == a.targets) {
    xcb_atom_t targets[] = {a.targets,   a.timestamp, a.utf8,         a.text,
                            a.plainUtf8, a.plain,     XCB_ATOM_STRING};
    // STRING is ISO 8859-1: offered only when the text can be written in it.
    put(XCB_ATOM_ATOM, 32, std::size(targets) - (text.latin1 ? 0 : 1), targets);
  } else if (t == a.timestamp) {
    put(XCB_ATOM_INTEGER, 32, 1, &owned);
  } else if (t == a.utf8 || t == a.text || t == a.plainUtf8 || t == a.plain) {
    put(t == a.text ? a.utf8 : t, 8, text.utf8.size(), text.utf8.data());
  } else if (t == XCB_ATOM_STRING && text.latin1) {
    put(XCB_ATOM_STRING, 8, text.latin1->size(), text.latin1->data());
  } else {
    property = XCB_ATOM_NONE; // refused: STRING beyond Latin-1, MULTIPLE, anything unknown
  }
  pigmora::xcb::NotifySelection(c, request, property);
}

// Asks for the window's destruction to be reported; false when it has gone already.
bool WatchDestruction(xcb_connection_t *c, xcb_window_t window) {
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_generic_error_t *error = xcb_request_check(
      c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask));
  std::free(error);
  return error == nullptr;
}

// Leaves the clipboard with no owner, but only while it is still ours: a newer copy made
// in the meantime stays.
void LeaveClipboard(xcb_connection_t *c, xcb_window_t window, const Atoms &a) {
  xcb_grab_server(c);
  if (SelectionOwner(c, a.clipboard) == window)
    xcb_set_selection_owner(c, XCB_WINDOW_NONE, a.clipboard, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  xcb_flush(c);
}

// The text a selection answer left in our property, or nothing when it is not plain text
// (an incremental transfer, another type).
std::optional<std::string> TakeAnswer(xcb_connection_t *c, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t utf8) {
  Reply<xcb_get_property_reply_t> value(xcb_get_property_reply(
      c,
      xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxText / 4 + 1),
      nullptr));
  if (!value || value->type != utf8 || value->format != 8)
    return std::nullopt;
  return std::string(static_cast<const char *>(xcb_get_property_value(value.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
}

} // namespace

int RunClipboardHolder(int argc, char *argv[], void (*beforeClaim)()) {
  // Left closed, descriptor 1 could become the X connection: it would receive the report,
  // then be closed in its place. Standard output carries the report.
  pigmora::OpenStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN); // Pigmora may stop listening for the report
  const char *display = argc > 1 && *argv[1] ? argv[1] : nullptr;
  const xcb_window_t expected =
      static_cast<xcb_window_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0);

  const std::optional<std::string> input = ReadText();
  const std::optional<Text> decoded = input ? Decode(*input) : std::nullopt;
  if (!decoded || decoded->utf8.empty()) {
    std::fprintf(stderr,
                 "pigmora-clipboard: expected up to %zu bytes of UTF-8 text on "
                 "standard input, ending with its close\n",
                 kMaxText);
    Report(false);
    return 1;
  }
  const Text &text = *decoded;
  Detach();
  if (beforeClaim)
    beforeClaim();

  int screenNumber = 0;
  xcb_connection_t *c = xcb_connect(display, &screenNumber);
  if (xcb_connection_has_error(c)) {
    Report(false);
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    &mask);

  const Atoms a{Intern(c, "CLIPBOARD"),
                Intern(c, "TARGETS"),
                Intern(c, "TIMESTAMP"),
                Intern(c, "UTF8_STRING"),
                Intern(c, "TEXT"),
                Intern(c, "text/plain"),
                Intern(c, "text/plain;charset=utf-8"),
                Intern(c, "CLIPBOARD_MANAGER"),
                Intern(c, "SAVE_TARGETS"),
                Intern(c, "_PIGMORA_SAVED")};
  const xcb_timestamp_t owned = ServerTime(c, window);
  const bool holding =
      Claim(c, window, a, expected ? std::optional(expected) : std::nullopt, owned);
  Report(holding);
  if (!holding)
    return 0;

  // Pigmora, still running, has to see the clipboard go to another owner: if it finds no
  // owner at all, its toolkit takes the loss for a clearing of its own, still counts the
  // text as its, and as it ends offers it to the clipboard manager once more and waits
  // seconds for the answer. So the clipboard is left to a manager only once Pigmora's window
  // has gone (or after kHandOffTimeout).
  bool ownerGone = expected == 0 || !WatchDestruction(c, expected);

  // A clipboard manager keeps copies after their programs end: offer it the text, and leave
  // it the clipboard once it confirms, having asked for the text.
  std::optional<Clock::time_point> managerDeadline, handOffDeadline;
  bool fetched = false; // the manager has asked for the text since it was offered it
  if (SelectionOwner(c, a.manager) != XCB_WINDOW_NONE) {
    xcb_convert_selection(c, window, a.manager, a.saveTargets, a.saved, owned);
    xcb_flush(c);
    managerDeadline = Clock::now() + kManagerTimeout;
  }

  // After leaving the clipboard to a manager that fetched the text: who took it up and when
  // it was asked for the text back. One that never takes it up, or cannot give the text
  // back, has lost it: then the holder takes the clipboard again.
  std::optional<Clock::time_point> takeUpDeadline, giveBackDeadline;
  xcb_window_t takenBy = XCB_WINDOW_NONE;
  const auto takeBack = [&](xcb_window_t expectedOwner) {
    takeUpDeadline.reset();
    giveBackDeadline.reset();
    return Claim(c, window, a, expectedOwner, XCB_CURRENT_TIME);
  };

  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
      Reply<xcb_generic_event_t> ownedEvent(event);
      switch (event->response_type & 0x7F) {
      case XCB_SELECTION_REQUEST: {
        const auto &request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
        Answer(c, request, a, text, owned);
        // A manager saves by asking for the text itself before it answers.
        fetched = fetched || (managerDeadline && request.selection == a.clipboard &&
                              request.target != a.targets && request.target != a.timestamp);
        break;
      }
      case XCB_SELECTION_CLEAR:
        // Anyone may send this event: only a real new owner ends the holder.
        if (SelectionOwner(c, a.clipboard) != window && !takeUpDeadline)
          return 0; // someone else has the clipboard now
        break;
      case XCB_SELECTION_NOTIFY: {
        const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        if (managerDeadline && notify->selection == a.manager) {
          managerDeadline.reset();
          // Saved: it takes over when we leave. Refused, or "saved" without ever asking for
          // the text (some desktops' X11 bridges): keep the text here.
          if (notify->property != XCB_ATOM_NONE && fetched)
            handOffDeadline = Clock::now() + kHandOffTimeout;
        } else if (giveBackDeadline && notify->selection == a.clipboard) {
          const std::optional<std::string> given =
              notify->property == XCB_ATOM_NONE
                  ? std::nullopt
                  : TakeAnswer(c, window, notify->property, a.utf8);
          // Text given back: the manager keeps ours, or a newer copy stands. A refusal from
          // a program that is not the manager: a newer copy of another kind. Either way the
          // clipboard is in other hands.
          if (given || takenBy != SelectionOwner(c, a.manager))
            return 0;
          // The manager took it up and cannot give it back.
          if (!takeBack(takenBy))
            return 0; // and another has taken it meanwhile
        }
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == expected)
          ownerGone = true;
        break;
      default:
        break;
      }
    }
    if (xcb_connection_has_error(c))
      return 0; // the display has closed
    if (handOffDeadline && (ownerGone || Clock::now() >= *handOffDeadline)) {
      handOffDeadline.reset();
      LeaveClipboard(c, window, a);
      takeUpDeadline = Clock::now() + kTakeUpTimeout;
    }
    if (takeUpDeadline && !giveBackDeadline) {
      takenBy = SelectionOwner(c, a.clipboard);
      if (takenBy != XCB_WINDOW_NONE && takenBy != window) {
        xcb_convert_selection(c, window, a.clipboard, a.utf8, a.saved, XCB_CURRENT_TIME);
        xcb_flush(c);
        giveBackDeadline = Clock::now() + kGiveBackTimeout;
      } else if (Clock::now() >= *takeUpDeadline && !takeBack(XCB_WINDOW_NONE)) {
        return 0; // nobody took it up, and someone copied in the last moment
      }
    }
    if (giveBackDeadline && Clock::now() >= *giveBackDeadline && !takeBack(takenBy))
      return 0; // silent, and taken by another meanwhile
    if (managerDeadline && Clock::now() >= *managerDeadline)
      managerDeadline.reset(); // a silent manager: keep the text here
    // One wait runs at a time: the hand-off starts when the manager answers, the take-up
    // when the holder leaves, checked every 50 ms, the give-back when it is asked.
    std::optional<Clock::time_point> wakeUp =
        managerDeadline    ? managerDeadline
        : handOffDeadline  ? handOffDeadline
        : giveBackDeadline ? giveBackDeadline
        : takeUpDeadline ? std::optional(std::min(*takeUpDeadline, Clock::now() + kTakeUpPoll))
                         : std::nullopt;
    poll(&fd, 1, wakeUp ? std::max(1, MillisecondsUntil(*wakeUp)) : -1);
  }
}
