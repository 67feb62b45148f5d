// What the window's CPU drawing costs: the whole picture scaled into the
// window (a new screen, a resize), and the changed part of a blink (a
// cursor's cell, a row of blinking text), found and scaled again.
#include <benchmark/benchmark.h>

#ifdef KAVALUNA_HAVE_WINDOW

#include <cstdint>
#include <vector>

#include "frontends/window/picture_scaler.h"

namespace {

using window::Layout;
using window::Rect;
using window::Size;

// Bands three pixels wide alternate between two colours: pixels 0-2 get 0x0000AA, 3-5 get
// 0xAAAAAA, 6-8 the first again. Neither colour is 0, which the blink benchmark relies on.
render::Picture stripes(Size size) {
  render::Picture picture{size.width, size.height, {}};
  picture.pixels.resize(static_cast<std::size_t>(size.width) * size.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = (i / 3) % 2 ? 0xAAAAAAu : 0x0000AAu;
  return picture;
}

struct Target {
  const char* what;
  Size window;
  Size picture;
};

// The index is the benchmark's argument, so order matters: BM_ScaleABlink takes entries 0-1 and
// needs the two 720x400 text pictures to come first. A new entry also needs a wider DenseRange,
// whose upper end is inclusive.
const Target kTargets[] = {
    {"text 1280x960", {1280, 960}, {720, 400}},
    {"text 4K full screen", {3840, 2160}, {720, 400}},
    {"graphics 1600x1200 whole-number", {1600, 1200}, {320, 200}},
    {"graphics 4K full screen", {3840, 2160}, {320, 200}},
};

void BM_ScaleWholePicture(benchmark::State& state) {
  const Target& target = kTargets[state.range(0)];
  const Layout layout = window::layoutPicture(target.window, target.picture);
  const render::Picture picture = stripes(target.picture);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(layout.shown.width) * layout.shown.height);
  // Built ahead of the loop, so the timing covers the scaling and not the scaler's setup.
  window::PictureScaler scaler(target.picture, layout);
  for (auto _ : state) {
    scaler.scale(picture, Rect{0, 0, picture.width, picture.height}, shown.data(), layout.shown.width);
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetLabel(target.what);
}
BENCHMARK(BM_ScaleWholePicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A text screen whose blinking row (80 cells) flips: find the change, scale it.
void BM_ScaleABlink(benchmark::State& state) {
  const Target& target = kTargets[state.range(0)];
  const Layout layout = window::layoutPicture(target.window, target.picture);
  const render::Picture before = stripes(target.picture);
  render::Picture after = before;
  // Rows 368-383 are one 16-pixel text row of the 400-line picture. Writing 0 changes every pixel
  // there, as stripes() never produces 0.
  for (int y = 368; y < 384; ++y)
    for (int x = 0; x < after.width; ++x) after.pixels[static_cast<std::size_t>(y) * after.width + x] = 0;
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(layout.shown.width) * layout.shown.height);
  window::PictureScaler scaler(target.picture, layout);
  for (auto _ : state) {
    // Neither picture is altered in the loop, so each pass finds the same difference again, and
    // the search is timed together with the scaling.
    for (const Rect& region : window::changedRegions(before, after, 16))
      scaler.scale(after, region, shown.data(), layout.shown.width);
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetLabel(target.what);
}
BENCHMARK(BM_ScaleABlink)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

#else

// Keeps the program buildable and gives it a benchmark to register when the window front end is
// left out.
void BM_WindowNotBuilt(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("built without the window front end");
}
BENCHMARK(BM_WindowNotBuilt);

#endif

BENCHMARK_MAIN();
