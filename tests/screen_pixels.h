// The graphics screen's pixels as sets, for tests that compare what a
// drawing lit with what it should.
#pragma once

#include <set>
#include <utility>

#include "console/screen.h"

namespace screen_pixels {

using Pixel = std::pair<int, int>;  // x, y

inline std::set<Pixel> pixelsOf(const console::Screen& screen, int colour) {
  std::set<Pixel> found;
  for (int y = 0; y < console::kGraphicsHeight; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x)
      if (screen.pixel(x, y) == colour) found.insert({x, y});
  return found;
}

}  // namespace screen_pixels
