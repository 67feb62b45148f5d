/*
 * Scales the asked text rows to the terminal's pixels by nearest neighbour and writes them as one
 * sixel string. Each band of six pixel rows is first gathered into one bit mask per colour and
 * column, then written colour by colour as run lengths. Nothing is kept between calls.
 */
#include "frontends/terminal/sixel_image.h"

#include <array>
#include <vector>

namespace terminal {
namespace {

constexpr int kBandHeight = 6;

// Sixel colours run from 0 to 100; adding 127 rounds to the nearest, so 170 gives 17127 / 255 =
// 67.
int percent(std::uint32_t channel) { return static_cast<int>((channel * 100 + 127) / 255); }

void appendRun(std::string& out, char sixel, int count) {
  // From four on, a counted run such as "!4~" is shorter than the characters themselves.
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string sixelImage(const console::Screen& screen, int firstRow, int endRow, int columns, CellPixels cell) {
  const int width = columns * cell.width;
  const int height = (endRow - firstRow) * cell.height;
  std::vector<int> sourceX(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) sourceX[static_cast<std::size_t>(x)] = x * console::kGraphicsWidth / width;

  // P2 = 1: bits left clear keep what is there, so the four colours can be
  // laid over one another band by band. Raster attributes: square pixels.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int colour = 0; colour < 4; ++colour) {
    const std::uint32_t rgb = screen.graphicsRgb(colour);
    out += "#" + std::to_string(colour) + ";2;" + std::to_string(percent(rgb >> 16)) + ";" +
           std::to_string(percent((rgb >> 8) & 255)) + ";" + std::to_string(percent(rgb & 255));
  }
  std::array<std::vector<std::uint8_t>, 4> bits;
  for (auto& b : bits) b.resize(static_cast<std::size_t>(width));
  for (int bandTop = 0; bandTop < height; bandTop += kBandHeight) {
    for (auto& b : bits) std::fill(b.begin(), b.end(), 0);
    std::array<bool, 4> present{};
    for (int k = 0; k < kBandHeight && bandTop + k < height; ++k) {
      const int y = firstRow * 8 + (bandTop + k) * 8 / cell.height;
      const std::uint8_t* row = &screen.pixels[static_cast<std::size_t>(y) * console::kGraphicsWidth];
      for (int x = 0; x < width; ++x) {
        const int colour = row[sourceX[static_cast<std::size_t>(x)]] & 3;
        bits[colour][static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << k);
        present[colour] = true;
      }
    }
    // '-' moves down to the next band, while '$' below returns to the left edge of the same band
    // for the next colour.
    if (bandTop > 0) out += '-';
    bool first = true;
    for (int colour = 0; colour < 4; ++colour) {
      if (!present[colour]) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(colour);
      const std::vector<std::uint8_t>& b = bits[colour];
      int end = width;
      while (end > 0 && b[static_cast<std::size_t>(end - 1)] == 0) --end;  // nothing to draw past the last mark
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && b[static_cast<std::size_t>(x + run)] == b[static_cast<std::size_t>(x)]) ++run;
        // Six bits added to '?' (63) stay printable: the top pixel alone gives '@', all six give
        // '~'.
        appendRun(out, static_cast<char>('?' + b[static_cast<std::size_t>(x)]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace terminal
