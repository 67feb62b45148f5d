// Flood fill up to a border colour, scanline by scanline. A visited map keeps
// the fill from going round in circles where the area already holds pixels of
// the fill colour, and bounds the work to one pass over the screen.
#include <cstdint>
#include <vector>

#include "console/graphics.h"
#include "console/graphics_raster.h"

namespace console {
namespace {

struct Seed {
  int x = 0;
  int y = 0;
};

}  // namespace

void floodFill(Screen& screen, int x, int y, int fillColour, int borderColour) {
  if (!Screen::onScreen(x, y)) return;
  const std::uint8_t border = raster::colourBits(borderColour);
  std::vector<std::uint8_t> visited(kGraphicsWidth * kGraphicsHeight, 0);
  auto open = [&](int px, int py) { return !visited[py * kGraphicsWidth + px] && screen.pixel(px, py) != border; };
  if (!open(x, y)) return;

  raster::Plotter plotter(screen, fillColour);
  // A pixel is pushed at most once from the run above it and once from the
  // run below it, so the stack never holds more than two screens of seeds.
  std::vector<Seed> seeds{{x, y}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kGraphicsWidth - 1 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      visited[seed.y * kGraphicsWidth + px] = 1;
      plotter.plot(px, seed.y);
    }
    for (const int row : {seed.y - 1, seed.y + 1}) {
      if (row < 0 || row >= kGraphicsHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool isOpen = open(px, row);
        if (isOpen && !inRun) seeds.push_back({px, row});
        inRun = isOpen;
      }
    }
  }
}

}  // namespace console
