#include "frontends/terminal/block_cells.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace terminal {
namespace {

constexpr int kMaxParts = 6;

// Bit order of the quadrant masks: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
const std::array<const char*, 16> kQuadrants = {" ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
                                                "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█"};

int graphicsPcColour(const console::Screen& screen, int colour) {
  if (colour == 0) return screen.graphicsBackground & 15;
  return console::kPaletteColours[screen.palette & 1][(colour - 1) & 3];
}

// Pixel rows of sub-block row `part` of `parts` in a cell `height` high.
int partEdge(int height, int part, int parts) { return (height * part + parts / 2) / parts; }

}  // namespace

const char* quadrantGlyph(int mask) { return kQuadrants[mask & 15]; }

std::string sextantGlyph(int mask) {
  mask &= 63;
  // Four patterns already exist as older block characters; the sextant range
  // holds the other sixty in mask order.
  if (mask == 0) return " ";
  if (mask == 63) return "█";
  if (mask == 21) return "▌";
  if (mask == 42) return "▐";
  std::string out;
  console::appendUtf8(out, static_cast<char32_t>(0x1FB00 + mask - 1 - (mask > 21 ? 1 : 0) - (mask > 42 ? 1 : 0)));
  return out;
}

ColourCounts countColours(const console::Screen& screen, int x0, int y0, int width, int height) {
  ColourCounts counts{};
  for (int y = std::max(y0, 0); y < std::min(y0 + height, console::kGraphicsHeight); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + width, console::kGraphicsWidth); ++x)
      ++counts[screen.pixel(x, y) & 3];
  return counts;
}

namespace {

// The colours of each sub-block and of the whole cell.
struct CellCounts {
  std::array<ColourCounts, kMaxParts> parts{};
  ColourCounts cell{};
};

CellCounts countCell(const console::Screen& screen, int x0, int y0, int width, int height, int rowsOfParts) {
  CellCounts counts;
  const int halfWidth = width / 2;
  for (int partRow = 0; partRow < rowsOfParts; ++partRow) {
    for (int y = partEdge(height, partRow, rowsOfParts); y < partEdge(height, partRow + 1, rowsOfParts); ++y) {
      for (int x = 0; x < width; ++x) {
        const int colour = screen.pixel(x0 + x, y0 + y) & 3;
        ++counts.parts[static_cast<std::size_t>(partRow * 2 + (x >= halfWidth ? 1 : 0))][colour];
        ++counts.cell[colour];
      }
    }
  }
  return counts;
}

// The cell's background: its most common colour; on a tie the one more
// common around it, the field that lines are drawn on.
int cellBackground(const ColourCounts& cell, const ColourCounts& around) {
  const auto moreCommon = [&](int a, int b) {
    if (cell[a] != cell[b]) return cell[a] > cell[b];
    if (around[a] != around[b]) return around[a] > around[b];
    return a < b;
  };
  int background = 0;
  for (int c = 1; c < 4; ++c)
    if (moreCommon(c, background)) background = c;
  return background;
}

// The colour each sub-block shows, and how many sub-blocks each colour won.
struct PartColours {
  std::array<int, kMaxParts> winner{};
  std::array<int, 4> won{};
};

// A sub-block holding any pixel not of the background shows that colour;
// of two such colours the one rarer around the cell, the mark rather than
// the lines it is drawn between, then the one with more pixels there.
PartColours partColours(const CellCounts& counts, int parts, int background, const ColourCounts& around) {
  PartColours out;
  for (int part = 0; part < parts; ++part) {
    const ColourCounts& here = counts.parts[static_cast<std::size_t>(part)];
    int best = background;
    for (int c = 0; c < 4; ++c) {
      if (c == background || here[c] == 0) continue;
      if (best == background || around[c] < around[best] || (around[c] == around[best] && here[c] > here[best]))
        best = c;
    }
    out.winner[static_cast<std::size_t>(part)] = best;
    ++out.won[best];
  }
  return out;
}

// The glyph's two colours and which sub-blocks show the foreground.
struct BlockPattern {
  int background = 0;
  int foreground = 0;
  int mask = 0;
};

BlockPattern blockPattern(const CellCounts& counts, const PartColours& colours, int parts, int background,
                          const ColourCounts& around) {
  // Marks in the order they matter: the most sub-blocks, then the most pixels.
  std::array<int, 3> marks{};
  int markCount = 0;
  for (int c = 0; c < 4; ++c)
    if (c != background && colours.won[c] > 0) marks[markCount++] = c;
  const auto mattersMore = [&](int a, int b) {
    if (colours.won[a] != colours.won[b]) return colours.won[a] > colours.won[b];
    if (counts.cell[a] != counts.cell[b]) return counts.cell[a] > counts.cell[b];
    return around[a] < around[b];
  };
  for (int i = 1; i < markCount; ++i)
    for (int j = i; j > 0 && mattersMore(marks[j], marks[j - 1]); --j) std::swap(marks[j], marks[j - 1]);

  BlockPattern out{background, markCount > 0 ? marks[0] : background, 0};
  if (markCount >= 2 && colours.won[background] * 2 < parts) {
    // Mostly marks of two colours: both keep their colour and the few
    // background sub-blocks give way to the one more common on the screen.
    const int a = marks[0];
    const int b = marks[1];
    out.background = around[a] >= around[b] ? a : b;
    out.foreground = out.background == a ? b : a;
  }
  for (int part = 0; part < parts; ++part) {
    const int winner = colours.winner[static_cast<std::size_t>(part)];
    if (winner != out.background && (winner != background || out.background == background)) out.mask |= 1 << part;
  }
  return out;
}

}  // namespace

TermCell blockCell(const console::Screen& screen, int x0, int y0, int width, int height, BlockShape shape,
                   const ColourCounts& around) {
  const int rowsOfParts = shape == BlockShape::Sextants ? 3 : 2;
  const int parts = 2 * rowsOfParts;
  const CellCounts counts = countCell(screen, x0, y0, width, height, rowsOfParts);
  const int background = cellBackground(counts.cell, around);
  const BlockPattern pattern =
      blockPattern(counts, partColours(counts, parts, background, around), parts, background, around);

  TermCell out;
  out.bg = static_cast<std::uint8_t>(graphicsPcColour(screen, pattern.background));
  out.fg = static_cast<std::uint8_t>(graphicsPcColour(screen, pattern.foreground));
  int mask = pattern.mask;
  if (mask == 0) out.fg = out.bg;
  if (mask == (1 << parts) - 1) {  // one colour all over: a blank in it
    out.bg = out.fg;
    mask = 0;
  }
  out.glyph = shape == BlockShape::Sextants ? sextantGlyph(mask) : quadrantGlyph(mask);
  return out;
}

}  // namespace terminal
