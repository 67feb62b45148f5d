// Points, lines and boxes on the graphics screen.
#include "console/graphics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/graphics_raster.h"

namespace console {
namespace raster {
namespace {

// Products of two coordinate differences need more than 64 bits when a line
// runs far off the screen.
__extension__ using Wide = __int128;

Wide floorDiv(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

// The minor-axis offset of the pixel at step `step` of a line running `major`
// steps along its major axis and `minor` (signed) along the other: the pixel
// nearest the true line, a tie going to the larger coordinate. This is the
// pixel Bresenham's error term picks, computed directly so that the walk can
// start anywhere along the line.
std::int64_t minorOffset(std::int64_t step, std::int64_t major, std::int64_t minor) {
  return static_cast<std::int64_t>(floorDiv(Wide{2} * step * minor + major, Wide{2} * major));
}

}  // namespace

void Plotter::span(std::int64_t x1, std::int64_t x2, std::int64_t y) {
  if (y < 0 || y >= kGraphicsHeight) return;
  const std::int64_t from = std::max<std::int64_t>(std::min(x1, x2), 0);
  const std::int64_t to = std::min<std::int64_t>(std::max(x1, x2), kGraphicsWidth - 1);
  for (std::int64_t x = from; x <= to; ++x) plot(x, y);
}

void Plotter::line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  // Always walked from the end with the smaller major coordinate, so that a
  // line covers the same pixels whichever way it is drawn.
  std::int64_t dx = x2 - x1;
  std::int64_t dy = y2 - y1;
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      dx = -dx;
      dy = -dy;
    }
    if (dx == 0) {
      plot(x1, y1);
      return;
    }
    const std::int64_t from = std::max<std::int64_t>(x1, 0);
    const std::int64_t to = std::min<std::int64_t>(x2, kGraphicsWidth - 1);
    for (std::int64_t x = from; x <= to; ++x) plot(x, y1 + minorOffset(x - x1, dx, dy));
  } else {
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      dx = -dx;
      dy = -dy;
    }
    const std::int64_t from = std::max<std::int64_t>(y1, 0);
    const std::int64_t to = std::min<std::int64_t>(y2, kGraphicsHeight - 1);
    for (std::int64_t y = from; y <= to; ++y) plot(x1 + minorOffset(y - y1, dy, dx), y);
  }
}

}  // namespace raster

void setPixel(Screen& screen, int x, int y, int colour) {
  raster::Plotter plotter(screen, colour);
  plotter.plot(x, y);
  screen.penX = x;
  screen.penY = y;
  screen.penColour = raster::colourBits(colour);
}

int pixelAt(const Screen& screen, int x, int y) { return Screen::onScreen(x, y) ? screen.pixel(x, y) : -1; }

void drawLine(Screen& screen, int x1, int y1, int x2, int y2, int colour) {
  {
    raster::Plotter plotter(screen, colour);
    plotter.line(x1, y1, x2, y2);
  }
  screen.penX = x2;
  screen.penY = y2;
  screen.penColour = raster::colourBits(colour);
}

void drawBox(Screen& screen, int x1, int y1, int x2, int y2, int colour, bool filled) {
  {
    raster::Plotter plotter(screen, colour);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (filled) {
      const std::int64_t from = std::max<std::int64_t>(top, 0);
      const std::int64_t to = std::min<std::int64_t>(bottom, kGraphicsHeight - 1);
      for (std::int64_t y = from; y <= to; ++y) plotter.span(x1, x2, y);
    } else {
      plotter.span(x1, x2, top);
      plotter.span(x1, x2, bottom);
      plotter.line(x1, top, x1, bottom);
      plotter.line(x2, top, x2, bottom);
    }
  }
  screen.penX = x2;
  screen.penY = y2;
  screen.penColour = raster::colourBits(colour);
}

}  // namespace console
