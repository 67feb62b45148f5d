// The heaviest drawing the programs do: filling large areas and drawing the
// moon landscape. A fill of the whole screen should stay well under a
// millisecond so that a title screen with six fills appears at once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "console/graphics.h"

namespace {

const std::string kLandscape = std::string("bm0,165m+10,+15r10m+10,-7r2f10e2m+10,+5r18m+5,+2e6m+5,-2m+5,-") +
                               "2f6m+5,-2r15m+4,+3r3e1r5r1e3m+4,-3r35e3r6r15m+6,+2r6f3r20m+" +
                               "14,+3f3r14e3m+14,-10r10e10m+10,-5m319,165";

// Every iteration repaints the whole empty screen, in colour 1 and 2 by turns.
void BM_FloodFillWholeScreen(benchmark::State& state) {
  auto screen = std::make_unique<console::Screen>();
  int colour = 1;
  for (auto _ : state) {
    console::floodFill(*screen, 160, 100, colour, 3);
    colour = 3 - colour;
    benchmark::DoNotOptimize(screen->pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * console::kGraphicsWidth * console::kGraphicsHeight);
}
BENCHMARK(BM_FloodFillWholeScreen);

// The worst shape for a scanline fill: a passage that winds across the
// screen every four rows, already half full of the fill colour.
void BM_FloodFillWindingPassage(benchmark::State& state) {
  auto screen = std::make_unique<console::Screen>();
  for (int y = 3; y < console::kGraphicsHeight; y += 4)
    console::drawLine(*screen, (y / 4) % 2 ? 1 : 0, y, (y / 4) % 2 ? 319 : 318, y, 3);
  for (int x = 0; x < console::kGraphicsWidth; x += 2) console::drawLine(*screen, x, 1, x, 1, 1);
  int colour = 1;
  for (auto _ : state) {
    console::floodFill(*screen, 0, 0, colour, 3);
    colour = 3 - colour;
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}
BENCHMARK(BM_FloodFillWindingPassage);

void BM_LandscapeString(benchmark::State& state) {
  auto screen = std::make_unique<console::Screen>();
  for (auto _ : state) {
    console::drawString(*screen, kLandscape);
    benchmark::DoNotOptimize(screen->pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLandscape.size()));
}
BENCHMARK(BM_LandscapeString);

// The ground under the landscape: string, base line and the fill between.
void BM_LandscapeWithGround(benchmark::State& state) {
  auto screen = std::make_unique<console::Screen>();
  for (auto _ : state) {
    screen->pixels.fill(0);
    console::drawString(*screen, kLandscape);
    console::drawLine(*screen, 0, 190, 319, 190, 3);
    console::floodFill(*screen, 188, 188, 3, 3);
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}
BENCHMARK(BM_LandscapeWithGround);

}  // namespace

BENCHMARK_MAIN();
