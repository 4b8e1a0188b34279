// map_timer PROGRAM [ARG...]: starts PROGRAM and prints, on one line, the microseconds from
// its exec to the first top-level window the window manager maps for it, and its peak
// resident memory (VmHWM, KiB) one second later; then ends it.
//
// It waits on the X server's MapNotify events on the root window, so its own latency is
// that of one event, not of a polling loop.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long NowMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_timer PROGRAM [ARG...]\n");
    return 2;
  }
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c))
    return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Ask for the root's structure events; the window manager already holds the redirect.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_get_input_focus_reply_t *sync =
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  std::free(sync);

  const long long start = NowMicroseconds();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  long long mapped = -1;
  while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
    const bool isMap = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
    std::free(event);
    if (isMap) {
      mapped = NowMicroseconds();
      break;
    }
  }
  usleep(1000 * 1000);
  const long peak = PeakResidentKiB(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::printf("%lld %ld\n", mapped < 0 ? -1 : mapped - start, peak);
  xcb_disconnect(c);
  return mapped < 0 ? 1 : 0;
}
