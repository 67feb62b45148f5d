// The screen as plain buffers that front ends only read: 25 rows of text cells
// (40 or 80 columns), or 320x200 colour indices with background and palette.
#pragma once

#include <array>
#include <cstdint>

namespace console {

enum class ScreenMode { Text, Graphics };

inline constexpr int kRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kGraphicsColumns = 40;  // 8x8 text cells on the graphics screen

// The 16 colours as a VGA shows them, 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPcColours = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Graphics colours 1-3 of each palette, as indices into kPcColours, chosen
// by their names: palette 0 green (2), red (4), brown (6); palette 1 cyan (3),
// magenta (5), white (15). Light grey (7) is "grey" in this system's texts.
inline constexpr std::array<std::array<int, 3>, 2> kPaletteColours = {{{2, 4, 6}, {3, 5, 15}}};

// A text cell: a code page 437 code and an attribute byte laid out as the PC
// keeps it: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

inline constexpr std::uint8_t makeAttr(int fg, int bg) {
  // Foreground 16-31 is 0-15 blinking.
  return static_cast<std::uint8_t>(((fg & 16) ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15));
}

struct Screen {
  ScreenMode mode = ScreenMode::Text;
  int columns = 80;  // 40 or 80 in text mode; 40 in graphics mode

  // Text mode: the cells. Graphics mode: the characters last written into
  // each 8x8 cell since it was last cleared (for screen dumps), attr unused.
  std::array<Cell, kRows * kMaxColumns> cells{};
  std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight> pixels{};  // colours 0-3

  int border = 0;              // text mode border colour 0-15
  int graphicsBackground = 0;  // 0-15, what colour 0 shows in graphics mode
  int palette = 1;             // 0 or 1

  int cursorRow = 1;  // 1-based
  int cursorColumn = 1;
  bool cursorVisible = false;

  // The graphics cursor and current drawing colour: drawing strings start
  // here. Entering graphics mode or clearing puts it at the centre.
  int penX = kGraphicsWidth / 2;
  int penY = kGraphicsHeight / 2;
  int penColour = 3;

  // Raised on every change, so front ends present only when something changed.
  std::uint64_t version = 0;

  Cell& cell(int row, int column) { return cells[(row - 1) * kMaxColumns + (column - 1)]; }
  const Cell& cell(int row, int column) const { return cells[(row - 1) * kMaxColumns + (column - 1)]; }
  std::uint8_t& pixel(int x, int y) { return pixels[y * kGraphicsWidth + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[y * kGraphicsWidth + x]; }
  static bool onScreen(int x, int y) { return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight; }

  // RGB of a graphics colour index under the present background and palette.
  std::uint32_t graphicsRgb(int colour) const {
    return colour == 0 ? kPcColours[graphicsBackground & 15]
                       : kPcColours[kPaletteColours[palette & 1][(colour - 1) & 3]];
  }
};

}  // namespace console
