// The screen as the VGA shows it. Text cells are 9x16 pixels: the glyph's
// eight columns and a ninth that, for the line-drawing codes 0xC0-0xDF,
// repeats the eighth so that horizontal lines join from cell to cell, and
// otherwise shows the background. 40-column text doubles every pixel column.
#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "fonts/vga_fonts.h"

namespace render {

namespace {

// Turns the console's screen state into RGB pixels. renderScreen allocates a picture of the fixed
// size for the mode, and renderText or renderGraphics fills it. Both write by plain index, so the
// sizes here and the loops over the cells must agree. pictureForPng runs renderScreen with the
// default blink phase and passes graphics on through scale, which builds a new picture.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = console::kMaxColumns * kCellWidth;  // 720
constexpr int kTextHeight = console::kRows * kCellHeight;      // 400
constexpr int kCursorFirstRow = 14;                            // an underline: the cell's last two rows
constexpr std::uint8_t kFirstLineDrawingCode = 0xC0;
constexpr std::uint8_t kLastLineDrawingCode = 0xDF;

// One row of a cell's nine pixel columns as a bit mask, the leftmost pixel
// in bit 8.
unsigned cellRowBits(std::uint8_t code, int row) {
  const unsigned glyphRow = fonts::kVga16[code][row];
  const bool repeatsEighth = code >= kFirstLineDrawingCode && code <= kLastLineDrawingCode;
  // A full glyph row 0xFF becomes 0x1FF for code 0xC4, so the line reaches the next cell, but
  // 0x1FE for a code outside the range, which leaves the ninth column as background.
  return (glyphRow << 1) | (repeatsEighth ? (glyphRow & 1) : 0);
}

void renderText(const console::Screen& screen, BlinkPhase phase, Picture& picture) {
  const int widthFactor = screen.columns == 40 ? 2 : 1;
  // Either way a row fills the picture: 80 cells of 9 pixels or 40 cells of 18 both make 720.
  const int columns = console::kMaxColumns / widthFactor;
  // Screen positions count from 1. A cursor outside the visible cells is simply not drawn.
  const bool cursorShown = screen.cursorVisible && phase.cursorVisible && screen.cursorRow >= 1 &&
                           screen.cursorRow <= console::kRows && screen.cursorColumn >= 1 &&
                           screen.cursorColumn <= columns;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const console::Cell& cell = screen.cell(row, column);
      const std::uint32_t foreground = console::kPcColours[cell.attr & 0x0F];
      // The background has only three bits because bit 7 of the attribute is the blink flag: 0x9E
      // is colour 14 on colour 1, blinking.
      const std::uint32_t background = console::kPcColours[(cell.attr >> 4) & 0x07];
      const bool glyphShown = (cell.attr & 0x80) == 0 || phase.blinkingTextVisible;
      const bool cursorHere = cursorShown && row == screen.cursorRow && column == screen.cursorColumn;
      const int left = (column - 1) * kCellWidth * widthFactor;
      for (int y = 0; y < kCellHeight; ++y) {
        unsigned bits = glyphShown ? cellRowBits(cell.code, y) : 0;
        // Set after the glyph bits, so the cursor shows in the cell's foreground colour even while
        // blinking text is hidden.
        if (cursorHere && y >= kCursorFirstRow) bits = 0x1FF;
        // Row 2, column 3, y 0 in 80 columns starts at 16 * 720 + 18 = pixel 11538.
        std::uint32_t* out = &picture.pixels[static_cast<std::size_t>((row - 1) * kCellHeight + y) * kTextWidth + left];
        for (int x = 0; x < kCellWidth; ++x) {
          const std::uint32_t colour = (bits & (0x100u >> x)) ? foreground : background;
          for (int copy = 0; copy < widthFactor; ++copy) *out++ = colour;
        }
      }
    }
  }
}

// The four colours are looked up once per picture, not per pixel, and the mask keeps each index
// inside the table. The screen must hold no more pixels than the picture made for it.
void renderGraphics(const console::Screen& screen, Picture& picture) {
  const std::array<std::uint32_t, 4> colours = {screen.graphicsRgb(0), screen.graphicsRgb(1), screen.graphicsRgb(2),
                                                screen.graphicsRgb(3)};
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) picture.pixels[i] = colours[screen.pixels[i] & 3];
}

// The vector zeroes its pixels, so a new picture is black. The width is widened before
// multiplying, so the product is not computed in int.
Picture blankPicture(int width, int height) {
  return Picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
}

}  // namespace

Picture renderScreen(const console::Screen& screen, BlinkPhase phase) {
  if (screen.mode == console::ScreenMode::Graphics) {
    Picture picture = blankPicture(console::kGraphicsWidth, console::kGraphicsHeight);
    renderGraphics(screen, picture);
    return picture;
  }
  Picture picture = blankPicture(kTextWidth, kTextHeight);
  renderText(screen, phase, picture);
  return picture;
}

Picture scale(const Picture& picture, int factorX, int factorY) {
  if (factorX < 1 || factorY < 1) throw std::invalid_argument("scale factors must be whole numbers of at least 1");
  Picture scaled = blankPicture(picture.width * factorX, picture.height * factorY);
  std::uint32_t* out = scaled.pixels.data();
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t* rowStart = out;
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t colour = picture.at(x, y);
      for (int copy = 0; copy < factorX; ++copy) *out++ = colour;
    }
    // The first output row is already written, so the count starts at 1: a factor of 3 adds two
    // copies. std::copy returns the end of what it wrote, which leaves out at the start of the
    // next source row's output.
    for (int copy = 1; copy < factorY; ++copy) out = std::copy(rowStart, rowStart + scaled.width, out);
  }
  return scaled;
}

Picture pictureForPng(const console::Screen& screen) {
  Picture picture = renderScreen(screen);
  return screen.mode == console::ScreenMode::Graphics ? scale(picture, 2, 2) : picture;
}

}  // namespace render
