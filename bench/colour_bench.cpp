// Per-colour costs of the engine. Each iteration works on the next colour of a fixed
// pseudo-random walk so that branches and divisions see realistic inputs.
#include "colour/colour_state.h"
#include "colour/preview.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace pigmora;

std::vector<Triple> SampleColours(std::int32_t firstMax, std::size_t count = 4096) {
  std::vector<Triple> colours(count);
  std::uint32_t x = 2463534242u; // xorshift32
  auto next = [&x](std::int32_t bound) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<std::int32_t>(x % static_cast<std::uint32_t>(bound + 1));
  };
  for (Triple &t : colours)
    t = {next(firstMax), next(255), next(255)};
  return colours;
}

void BM_DeriveAll(benchmark::State &state) {
  const auto colours = SampleColours(255);
  ColourState s;
  std::size_t i = 0;
  for (auto _ : state) {
    s.Rgb = colours[i++ & 4095];
    s.DeriveAll();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_DeriveAll);

void BM_ApplyTriple(benchmark::State &state) {
  const auto model = static_cast<ColourModel>(state.range(0));
  const bool hue = model == ColourModel::HSV || model == ColourModel::HSL;
  const auto triples = SampleColours(hue ? 359 : 255);
  ColourState s;
  std::size_t i = 0;
  for (auto _ : state) {
    const Triple &t = triples[i++ & 4095];
    s.ApplyTriple(model, t[0], t[1], t[2]);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ApplyTriple)->DenseRange(0, kModelCount - 1)->ArgName("model");

void BM_PreviewColour(benchmark::State &state) {
  const auto colours = SampleColours(255);
  std::size_t i = 0;
  for (auto _ : state) {
    const Triple &c = colours[i & 4095];
    benchmark::DoNotOptimize(PreviewColour(c[0], c[1], c[2], 10 + static_cast<int>(i % 13)));
    ++i;
  }
}
BENCHMARK(BM_PreviewColour);

void BM_HexCode(benchmark::State &state) {
  const auto colours = SampleColours(255);
  std::size_t i = 0;
  for (auto _ : state) {
    const Triple &c = colours[i++ & 4095];
    benchmark::DoNotOptimize(HexCode(c[0], c[1], c[2]));
  }
}
BENCHMARK(BM_HexCode);

} // namespace
