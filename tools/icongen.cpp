// Draws the system's icon with the renderer the window uses: the menu's box
// (its single lines, light green on red) round the name and the four suits
// of EIGHT's cards, in the console's own glyphs, resampled to each size.
// Usage: icongen DIR SIZE... writes DIR/kavaluna-SIZE.png.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/errors.h"
#include "render/renderer.h"

namespace {

// Both tiles are 144 pixels square: 16 cells of 9 pixels by 9 rows of 16 at
// 80 columns, for the larger sizes, with the name; 8 cells of 18 pixels at 40
// columns, for the small size, where only the suits stay clear.
struct Tile {
  int columns;
  int cellsWide;
  std::array<const char*, 9> lines;
};

constexpr Tile kNamedTile = {80,
                             16,
                             {
                                 "┌──────────────┐",
                                 "│              │",
                                 "│   KAVALUNA   │",
                                 "│              │",
                                 "├──────────────┤",
                                 "│              │",
                                 "│  ♠  ♥  ♦  ♣  │",
                                 "│              │",
                                 "└──────────────┘",
                             }};
constexpr Tile kSuitsTile = {40,
                             8,
                             {
                                 "┌──────┐",
                                 "│      │",
                                 "│ ♠  ♥ │",
                                 "│      │",
                                 "│      │",
                                 "│      │",
                                 "│ ♦  ♣ │",
                                 "│      │",
                                 "└──────┘",
                             }};
constexpr int kTilePixels = 144;

render::Picture drawTile(const Tile& design) {
  console::Screen screen;
  screen.mode = console::ScreenMode::Text;
  screen.columns = design.columns;
  const std::uint8_t box = console::makeAttr(10, 4);
  for (int row = 1; row <= static_cast<int>(design.lines.size()); ++row) {
    const std::string line = console::toCp437(design.lines[row - 1]);
    for (int column = 1; column <= design.cellsWide; ++column) {
      console::Cell& cell = screen.cell(row, column);
      cell.code = static_cast<std::uint8_t>(line[column - 1]);
      cell.attr = box;
      if (cell.code >= 'A' && cell.code <= 'Z') cell.attr = console::makeAttr(14, 4);
      if (cell.code == 3 || cell.code == 4) cell.attr = console::makeAttr(15, 4);  // ♥ ♦
      if (cell.code == 5 || cell.code == 6) cell.attr = console::makeAttr(0, 4);   // ♣ ♠
    }
  }
  const render::Picture whole = render::renderScreen(screen);
  render::Picture tile;
  tile.width = tile.height = kTilePixels;
  tile.pixels.resize(static_cast<std::size_t>(kTilePixels) * kTilePixels);
  for (int y = 0; y < kTilePixels; ++y)
    for (int x = 0; x < kTilePixels; ++x) tile.pixels[static_cast<std::size_t>(y) * kTilePixels + x] = whole.at(x, y);
  return tile;
}

// Area-weighted resampling: each target pixel is the mean of the source
// area it covers, so thin glyph strokes fade rather than vanish.
render::Picture resample(const render::Picture& source, int size) {
  render::Picture out;
  out.width = out.height = size;
  out.pixels.resize(static_cast<std::size_t>(size) * size);
  const double sx = static_cast<double>(source.width) / size;
  const double sy = static_cast<double>(source.height) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      double weight = 0;
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      for (int v = static_cast<int>(y0); v < std::min(static_cast<int>(std::ceil(y1)), source.height); ++v) {
        const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
        for (int u = static_cast<int>(x0); u < std::min(static_cast<int>(std::ceil(x1)), source.width); ++u) {
          const double w = wy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
          const std::uint32_t p = source.at(u, v);
          sum[0] += w * ((p >> 16) & 0xFF);
          sum[1] += w * ((p >> 8) & 0xFF);
          sum[2] += w * (p & 0xFF);
          weight += w;
        }
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < 3; ++c)
        pixel = (pixel << 8) | static_cast<std::uint32_t>(std::lround(std::clamp(sum[c] / weight, 0.0, 255.0)));
      out.pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icongen DIR SIZE...\n");
    return 2;
  }
  try {
    const render::Picture named = drawTile(kNamedTile);
    const render::Picture suits = drawTile(kSuitsTile);
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 16 || size > 1024) throw console::ConsoleError(std::string("not an icon size: ") + argv[i]);
      render::writePng(resample(size < 100 ? suits : named, size),
                       std::string(argv[1]) + "/kavaluna-" + argv[i] + ".png");
    }
  } catch (const console::ConsoleError& error) {
    std::fprintf(stderr, "icongen: %s\n", error.what());
    return 1;
  }
  return 0;
}
