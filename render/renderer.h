// The one software renderer: the console's screen as an RGB picture, for the
// window and for PNG files alike. Text as a VGA shows it (80 columns as
// 720x400 in 9x16 cells; 40 columns the same cells doubled in width),
// graphics as 320x200.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace render {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Which half of the blink cycles is showing.
struct BlinkPhase {
  bool blinkingTextVisible = true;  // text with the blink bit, about 2 Hz
  bool cursorVisible = true;        // a visible cursor, about twice as fast
};

Picture renderScreen(const console::Screen& screen, BlinkPhase phase = {});

// Whole-number scaling in each direction (sharp pixels); factors below 1
// throw std::invalid_argument.
Picture scale(const Picture& picture, int factorX, int factorY);

// The picture a PNG of the screen shows: text as rendered (720x400),
// graphics doubled in both directions (640x400), both in the visible half
// of the blink cycles.
Picture pictureForPng(const console::Screen& screen);

// Writes a PNG file; throws console::ConsoleError when it cannot be written.
void writePng(const Picture& picture, const std::string& path);

}  // namespace render
