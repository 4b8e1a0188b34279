// The screen the picking checks read, and the check that nothing is left grabbed.
//
//   pick_board X Y      shows a 256 x 256 board at X, Y whose pixel (x, y) is #xxyy5A, so
//                       that a picked code tells the device pixel it came from; runs until
//                       it is killed
//   pick_board --grab   takes the pointer and the keyboard as another program would, lets
//                       them go, and says whether both were free (exit status 0)
//   pick_board --hold-pointer   holds the pointer as a busy program might, until it is
//                       killed
//
// Plain XCB, not Qt: the board's pixels do not depend on any scale factor.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 256;
constexpr std::uint8_t kBlue = 0x5A;

int TryGrab(xcb_connection_t *c, xcb_window_t root) {
  auto *pointer = xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  auto *keyboard = xcb_grab_keyboard_reply(
      c,
      xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  const bool keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  std::free(keyboard);
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("pointer %s, keyboard %s\n", pointerFree ? "free" : "held",
              keyboardFree ? "free" : "held");
  return pointerFree && keyboardFree ? 0 : 1;
}

int ShowBoard(xcb_connection_t *c, const xcb_screen_t *screen, int x, int y) {
  if (screen->root_depth != 24) {
    std::fprintf(stderr, "pick_board: needs a 24-bit screen\n");
    return 2;
  }
  // The whole board in a pixmap that serves as the window's background: the server paints
  // it on every exposure without asking.
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, pixmap, screen->root, kSide, kSide);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  constexpr int kRows = 32; // per request, well under the request size limit
  std::vector<std::uint32_t> strip(kSide * kRows);
  for (int top = 0; top < kSide; top += kRows) {
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kSide; ++col)
        strip[row * kSide + col] =
            std::uint32_t(col) << 16 | std::uint32_t(top + row) << 8 | kBlue;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kSide, kRows, 0, std::int16_t(top),
                  0, 24, std::uint32_t(strip.size() * 4),
                  reinterpret_cast<const std::uint8_t *>(strip.data()));
  }
  const xcb_window_t window = xcb_generate_id(c);
  // Override-redirect: the window manager neither frames nor moves it.
  const std::uint32_t values[] = {pixmap, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(x),
                    std::int16_t(y), kSide, kSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  const char title[] = "Pigmora test board";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  xcb_map_window(c, window);
  xcb_flush(c);
  while (xcb_generic_event_t *event = xcb_wait_for_event(c))
    std::free(event);
  return 0;
}

int HoldPointer(xcb_connection_t *c, xcb_window_t root) {
  auto *pointer = xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const bool held = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  std::printf("pointer %s\n", held ? "held" : "not held");
  std::fflush(stdout);
  while (xcb_generic_event_t *event = xcb_wait_for_event(c))
    std::free(event);
  return held ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  int status = 2;
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "pick_board: no X server\n");
  } else {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (argc == 2 && std::strcmp(argv[1], "--grab") == 0)
      status = TryGrab(c, screen->root);
    else if (argc == 2 && std::strcmp(argv[1], "--hold-pointer") == 0)
      status = HoldPointer(c, screen->root);
    else if (argc == 3)
      status = ShowBoard(c, screen, std::atoi(argv[1]), std::atoi(argv[2]));
    else
      std::fprintf(stderr,
                   "usage: pick_board X Y | pick_board --grab | pick_board --hold-pointer\n");
  }
  xcb_disconnect(c);
  return status;
}
