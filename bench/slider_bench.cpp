// One slider step's whole cycle in the main window: the key event, the echo through the
// spin arrows and fields, applyRows, the repainted preview and the sample window following
// the colour, as the program has it.
#include "ui/controls/preview_panel.h"
#include "ui/main_window.h"
#include "ui/sample_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>

#include <benchmark/benchmark.h>

namespace {

void BM_SliderStepToRepaintedPreview(benchmark::State &state) {
  MainWindow window;
  SampleWindow sample(window);
  window.setSampleWindow(&sample);
  auto *slider = window.findChild<QSlider *>(QStringLiteral("rowSlider%1").arg(state.range(0)));
  auto *preview = window.findChild<PreviewPanel *>(QStringLiteral("preview"));
  slider->setFocus();
  QCoreApplication::processEvents();
  bool right = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    preview->repaint();
    right = !right;
  }
  state.counters["value"] = slider->value();
}
BENCHMARK(BM_SliderStepToRepaintedPreview)
    ->DenseRange(0, 2)
    ->ArgName("row")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
