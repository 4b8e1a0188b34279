/* A pointer device for a compositor that has none (sway without a screen): it moves and
 * clicks as the commands on standard input say, one a line:
 *   move X Y     to that place of the output, in pixels
 *   click        the left button, pressed and released
 *   press        the left button, pressed and held (a drag's moves follow)
 *   release      the left button, released
 * It prints "ready" once the seat has it, and lives until its input ends, so that the seat
 * keeps a pointer in between, as with a mouse.
 *   virtual_pointer OUTPUT_WIDTH OUTPUT_HEIGHT */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

enum { kLeftButton = 0x110 /* BTN_LEFT */, kReleased = 0, kPressed = 1 };

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version) {
  (void)data;
  (void)version;
  if (!seat && strcmp(interface, wl_seat_interface.name) == 0)
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void left_button(struct zwlr_virtual_pointer_v1 *pointer, uint32_t state) {
  zwlr_virtual_pointer_v1_button(pointer, now_ms(), kLeftButton, state);
  zwlr_virtual_pointer_v1_frame(pointer);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s OUTPUT_WIDTH OUTPUT_HEIGHT\n", argv[0]);
    return 2;
  }
  const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!seat || !manager) {
    fprintf(stderr, "the compositor offers no virtual pointers\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1 *pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);

  char line[64];
  unsigned x, y;
  while (fgets(line, sizeof line, stdin)) {
    if (sscanf(line, "move %u %u", &x, &y) == 2) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strncmp(line, "click", 5) == 0) {
      left_button(pointer, kPressed);
      left_button(pointer, kReleased);
    } else if (strncmp(line, "press", 5) == 0) {
      left_button(pointer, kPressed);
    } else if (strncmp(line, "release", 7) == 0) {
      left_button(pointer, kReleased);
    } else {
      fprintf(stderr, "unknown command: %s", line);
      continue;
    }
    wl_display_roundtrip(display);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
