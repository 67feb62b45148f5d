/*
 * Renders the screen, enlarges it by whole factors and lays it over a picture prefilled with the
 * border colour; saving it is the caller's work.
 */
#include "frontends/window/screenshot.h"

#include <algorithm>

#include "frontends/common/border.h"
#include "frontends/window/window_geometry.h"

namespace window {

render::Picture screenshotPicture(const console::Screen& screen) {
  const render::Picture picture = render::renderScreen(screen);
  const Factors factors = screenshotFactors(Size{picture.width, picture.height});
  const render::Picture scaled = render::scale(picture, factors.x, factors.y);
  const Size band = borderBand(Size{scaled.width, scaled.height});
  render::Picture shot{scaled.width + 2 * band.width, scaled.height + 2 * band.height, {}};
  shot.pixels.assign(static_cast<std::size_t>(shot.width) * shot.height, common::borderRgb(screen));
  // Row by row, as the band makes the target's rows longer: with a band 40 wide and 30 high, row 0
  // starts at 30 * shot.width + 40.
  for (int y = 0; y < scaled.height; ++y)
    std::copy_n(scaled.pixels.begin() + static_cast<std::ptrdiff_t>(y) * scaled.width, scaled.width,
                shot.pixels.begin() + static_cast<std::ptrdiff_t>(y + band.height) * shot.width + band.width);
  return shot;
}

}  // namespace window
