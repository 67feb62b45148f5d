// What the drawing operations share: a plotter that writes one colour into the
// screen's pixels, clipped, and raises the screen's version once when the
// operation is over and something changed. Coordinates are 64-bit so that no
// far-off point can overflow on its way to being clipped away.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace console::raster {

// The adapter keeps two bits per pixel: a colour number is taken modulo 4.
inline std::uint8_t colourBits(int colour) { return static_cast<std::uint8_t>(colour & 3); }

inline bool onScreen(std::int64_t x, std::int64_t y) {
  return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight;
}

class Plotter {
 public:
  Plotter(Screen& screen, int colour) : screen_(screen), colour_(colourBits(colour)) {}
  Plotter(const Plotter&) = delete;
  Plotter& operator=(const Plotter&) = delete;
  ~Plotter() {
    if (changed_) ++screen_.version;
  }

  void setColour(int colour) { colour_ = colourBits(colour); }

  void plot(std::int64_t x, std::int64_t y) {
    if (!onScreen(x, y)) return;
    std::uint8_t& pixel = screen_.pixel(static_cast<int>(x), static_cast<int>(y));
    if (pixel != colour_) {
      pixel = colour_;
      changed_ = true;
    }
  }

  // A horizontal run from x1 to x2 (either order), both included.
  void span(std::int64_t x1, std::int64_t x2, std::int64_t y);

  // Bresenham's line, both ends included. Only the stretch over the screen
  // is walked, so a line of any length costs at most one screen width.
  void line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

 private:
  Screen& screen_;
  std::uint8_t colour_ = 3;
  bool changed_ = false;
};

}  // namespace console::raster
