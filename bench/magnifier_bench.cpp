// One magnifier update after a pointer move, as a pick on an X server does it: the 15 x 15
// device pixels around the hotspot read from the root window, the window placed beside the
// pointer and repainted, and a round trip so the X server has drawn it. Needs an X display;
// bench/magnifier.sh runs it under Xvfb at scale 1 and 2.
#include "ui/picking/grab_picker.h"
#include "ui/picking/magnifier.h"
#include "x11/display.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

GrabPicker *picker = nullptr;

template <typename Ready> bool WaitFor(Ready ready) {
  QDeadlineTimer deadline(5000);
  while (!ready() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return ready();
}

void RoundTrip() {
  xcb_connection_t *c = x11Connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void BM_MagnifierFollowsPointer(benchmark::State &state) {
  int step = 0;
  for (auto _ : state) {
    // A walk over the whole screen, so that the window flips sides now and then.
    const QPoint device((step * 37) % 1024, (step * 23) % 768);
    picker->moveTo(device);
    RoundTrip();
    ++step;
  }
}
BENCHMARK(BM_MagnifierFollowsPointer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (!GrabPicker::available()) {
    std::fprintf(stderr, "magnifier_bench: needs an X display\n");
    return 1;
  }
  QWidget window;
  window.resize(100, 100);
  window.show();
  if (!WaitFor([&] { return window.windowHandle()->isExposed(); }))
    return 1;
  GrabPicker grab;
  picker = &grab;
  grab.start(&window);
  if (!WaitFor([&] { return grab.magnifier() && grab.magnifier()->isVisible(); }))
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
