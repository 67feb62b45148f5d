// One frame of each screen mode rendered to RGB, and the PNG of a screen
// encoded and written, as the window and --png do them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "console/screen.h"
#include "render/renderer.h"

namespace {

// Every cell in use, with varied glyphs and colours, and blinking cells.
console::Screen busyTextScreen(int columns) {
  console::Screen screen;
  screen.columns = columns;
  // Rows and columns count from 1. The cast keeps the low eight bits, so the character codes wrap
  // round: with 80 columns, row 4, column 1 gives 321, stored as 65. The first colour argument
  // runs through 0 to 31 across a row, the second through 0 to 7 down the screen.
  for (int row = 1; row <= console::kRows; ++row)
    for (int column = 1; column <= columns; ++column)
      screen.cell(row, column) = {static_cast<std::uint8_t>(row * columns + column),
                                  console::makeAttr(column % 32, row % 8)};
  screen.cursorVisible = true;
  return screen;
}

// Paints blocks of 8 by 8 pixels whose colour is the sum of block column and block row modulo 4,
// so all four colours appear and stripes run diagonally: pixel (8, 0) gets 1, pixel (8, 24) gets
// (1 + 3) % 4 = 0.
console::Screen busyGraphicsScreen() {
  console::Screen screen;
  screen.mode = console::ScreenMode::Graphics;
  screen.columns = console::kGraphicsColumns;
  for (int y = 0; y < console::kGraphicsHeight; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x)
      screen.pixel(x, y) = static_cast<std::uint8_t>((x / 8 + y / 8) % 4);
  return screen;
}

// The caller builds the screen once, before the loop, so only rendering is timed.
void renderFrame(benchmark::State& state, const console::Screen& screen) {
  for (auto _ : state) {
    render::Picture picture = render::renderScreen(screen, {.blinkingTextVisible = false, .cursorVisible = true});
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderText80(benchmark::State& state) { renderFrame(state, busyTextScreen(80)); }
void BM_RenderText40(benchmark::State& state) { renderFrame(state, busyTextScreen(40)); }
void BM_RenderGraphics(benchmark::State& state) { renderFrame(state, busyGraphicsScreen()); }

void BM_WritePngText80(benchmark::State& state) {
  // Converted outside the loop: the timing covers writePng alone, which writes to the same path in
  // each iteration.
  const render::Picture picture = render::pictureForPng(busyTextScreen(80));
  const std::string path = (std::filesystem::temp_directory_path() / "render_bench.png").string();
  for (auto _ : state) render::writePng(picture, path);
  std::filesystem::remove(path);
}

BENCHMARK(BM_RenderText80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderText40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGraphics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePngText80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
