// Per-colour costs of the engine. Each iteration works on the next colour of a fixed
// pseudo-random walk so that branches and divisions see realistic inputs.
#include "colour/colour_state.h"
#include "colour/css_colour.h"
#include "colour/preview.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pigmora;

// Fills the table each benchmark walks through. The seed is fixed, so every run sees the same
// colours. Callers wrap their index with & 4095, which fits only the default count of 4096: a
// smaller table would be read past its end.
std::vector<Triple> SampleColours(std::int32_t firstMax, std::size_t count = 4096) {
  std::vector<Triple> colours(count);
  // The seed must not be zero, since shifts and XORs would then yield zero for ever.
  std::uint32_t x = 2463534242u; // xorshift32
  auto next = [&x](std::int32_t bound) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The bound is inclusive: 255 gives x % 256, so 0 to 255, and 359 gives 0 to 359.
    return static_cast<std::int32_t>(x % static_cast<std::uint32_t>(bound + 1));
  };
  // Braces evaluate their elements left to right, so the three draws always land in the same
  // order.
  for (Triple &t : colours)
    t = {next(firstMax), next(255), next(255)};
  return colours;
}

void BM_DeriveAll(benchmark::State &state) {
  const auto colours = SampleColours(255);
  ColourState s;
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division: 4095 is followed by 4096 & 4095 = 0.
    s.Rgb = colours[i++ & 4095];
    s.DeriveAll();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_DeriveAll);

void BM_ApplyTriple(benchmark::State &state) {
  const auto model = static_cast<ColourModel>(state.range(0));
  // Hue models draw their first component from 0 to 359, the others from 0 to 255. The second and
  // third stay within 0 to 255 for every model.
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
// DenseRange includes both ends, hence the - 1. Each value is cast straight to ColourModel.
BENCHMARK(BM_ApplyTriple)->DenseRange(0, kModelCount - 1)->ArgName("model");

void BM_PreviewColour(benchmark::State &state) {
  const auto colours = SampleColours(255);
  std::size_t i = 0;
  for (auto _ : state) {
    const Triple &c = colours[i & 4095];
    // The last argument cycles through 10 to 22. As 13 does not divide 4096, a colour meets
    // another value on the next lap: index 0 gets 10 at i = 0 and 11 at i = 4096.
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

// The CSS forms, each one call on the next colour of the walk.
template <std::string (*Write)(const Triple &)> void BM_CssForm(benchmark::State &state) {
  // Write is a template argument, so each form gets its own instantiation with its call target
  // fixed at compile time.
  const auto colours = SampleColours(255);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Write(colours[i++ & 4095]));
}
BENCHMARK(BM_CssForm<CssHex>)->Name("BM_CssHex");
BENCHMARK(BM_CssForm<CssRgb>)->Name("BM_CssRgb");
BENCHMARK(BM_CssForm<CssHsl>)->Name("BM_CssHsl");
BENCHMARK(BM_CssForm<CssOklch>)->Name("BM_CssOklch");

void BM_CssNearestNamedColour(benchmark::State &state) {
  const auto colours = SampleColours(255);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(NearestNamedColour(colours[i++ & 4095]));
}
BENCHMARK(BM_CssNearestNamedColour);

// One read of a colour as a page writes it; the vivid oklch() is mapped into sRGB.
void BM_CssRead(benchmark::State &state, const char *text) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCssColour(text));
}
BENCHMARK_CAPTURE(BM_CssRead, hex, "#ff8800");
BENCHMARK_CAPTURE(BM_CssRead, rgb, "rgb(255 136 0 / 50%)");
BENCHMARK_CAPTURE(BM_CssRead, hsl_legacy, "hsla(32deg, 100%, 50%, 0.5)");
BENCHMARK_CAPTURE(BM_CssRead, lab, "lab(52.2345% 40.1645 59.9971)");
BENCHMARK_CAPTURE(BM_CssRead, oklch, "oklch(74.42% 0.1812 56.46)");
BENCHMARK_CAPTURE(BM_CssRead, oklch_gamut_mapped, "oklch(70% 0.4 30)");
BENCHMARK_CAPTURE(BM_CssRead, display_p3_gamut_mapped, "color(display-p3 1 0 0)");
BENCHMARK_CAPTURE(BM_CssRead, named, "lightgoldenrodyellow");

// A megabyte pasted: white space around a colour is trimmed, anything else that long is
// refused unread. Each must stay well under a millisecond.
std::string Megabyte(std::string_view pattern) {
  std::string text;
  text.reserve(1 << 20);
  while (text.size() < (1 << 20))
    text += pattern;
  // Cuts the overshoot of a pattern that doesn't divide the size: three bytes reach 1048578, two
  // too many. An empty pattern would never leave the loop above.
  text.resize(1 << 20);
  return text;
}

void BM_CssReadMegabyte(benchmark::State &state, const std::string &text) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCssColour(text));
  // Reports throughput as well as time, counting the whole text for each iteration even when it is
  // refused early.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_CssReadMegabyte, spaces_around_colour,
                  Megabyte(" ").substr(0, 1 << 19) + "#ff8800" +
                      Megabyte(" ").substr(0, 1 << 19))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CssReadMegabyte, mixed_white_space_around_colour,
                  Megabyte(" \t\r\n\f").substr(0, 1 << 19) + "rgb(255 136 0);" +
                      Megabyte("\n\f\t \r").substr(0, 1 << 19))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CssReadMegabyte, white_space_only, Megabyte(" \t\n"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CssReadMegabyte, junk, Megabyte("rgb(1 2 3)#ff8800;red\x01\xff"))
    ->Unit(benchmark::kMicrosecond);
// A quarter, a half and a quarter of a megabyte: trimming both ends still leaves 524288 bytes of
// junk.
BENCHMARK_CAPTURE(BM_CssReadMegabyte, junk_in_white_space,
                  Megabyte(" ").substr(0, 1 << 18) + Megabyte("x,(%/").substr(0, 1 << 19) +
                      Megabyte(" ").substr(0, 1 << 18))
    ->Unit(benchmark::kMicrosecond);

} // namespace
