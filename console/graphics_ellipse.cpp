// Circles and ellipses: the midpoint method over one quadrant, mirrored into
// the other three.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/errors.h"
#include "console/graphics.h"
#include "console/graphics_raster.h"

namespace console {
namespace {

// Radii are 16-bit values like every other number a program hands over.
constexpr int kMaxRadius = 32767;

__extension__ using Wide = __int128;

struct Radii {
  std::int64_t horizontal = 0;
  std::int64_t vertical = 0;
};

Radii radiiFor(int radius, double aspect) {
  if (radius < 0 || radius > kMaxRadius)
    throw ConsoleError("ellipse: radius " + std::to_string(radius) + " out of range 0 to " +
                       std::to_string(kMaxRadius));
  if (std::isnan(aspect) || aspect < 0)
    throw ConsoleError("ellipse: aspect " + std::to_string(aspect) + " is not a number of 0 or more");
  // With the aspect bounded this way neither rounding can leave 0..radius.
  if (aspect <= 1) return {radius, std::llround(radius * aspect)};
  return {std::llround(radius / aspect), radius};
}

}  // namespace

void drawEllipse(Screen& screen, int cx, int cy, int radius, int colour, double aspect) {
  const auto [rx, ry] = radiiFor(radius, aspect);
  raster::Plotter plotter(screen, colour);
  const std::int64_t x0 = cx;
  const std::int64_t y0 = cy;
  if (rx == 0 || ry == 0) {  // flat: a plain line (or one point)
    plotter.line(x0 - rx, y0 - ry, x0 + rx, y0 + ry);
    return;
  }
  auto plotFour = [&](std::int64_t x, std::int64_t y) {
    plotter.plot(x0 + x, y0 + y);
    plotter.plot(x0 - x, y0 + y);
    plotter.plot(x0 + x, y0 - y);
    plotter.plot(x0 - x, y0 - y);
  };
  const Wide rx2 = Wide{rx} * rx;
  const Wide ry2 = Wide{ry} * ry;
  const Wide rxry4 = 4 * rx2 * ry2;

  // From the top (0, ry) to the right. While the curve is flatter than 45
  // degrees step x, and drop y when the midpoint below lies outside.
  std::int64_t x = 0;
  std::int64_t y = ry;
  plotFour(x, y);
  while (ry2 * (x + 1) < rx2 * y) {
    ++x;
    const Wide midpoint = 4 * ry2 * x * x + rx2 * (2 * y - 1) * (2 * y - 1) - rxry4;
    if (midpoint >= 0) --y;
    plotFour(x, y);
  }
  // Steeper than 45 degrees: step y, and move out when the midpoint beside
  // lies inside.
  while (y > 0) {
    --y;
    const Wide midpoint = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * y * y - rxry4;
    if (midpoint <= 0) ++x;
    plotFour(x, y);
  }
  // A very flat ellipse reaches y = 0 before x = rx: close the tips.
  plotter.span(x0 + x, x0 + rx, y0);
  plotter.span(x0 - rx, x0 - x, y0);
}

}  // namespace console
