// The colour around the console's picture.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace common {

// The border colour as 0xRRGGBB: the text screen's border, or on the
// graphics screen its background colour, which a monitor shows around it.
inline std::uint32_t borderRgb(const console::Screen& screen) {
  const int border = screen.mode == console::ScreenMode::Text ? screen.border : screen.graphicsBackground;
  return console::kPcColours[border & 15];
}

}  // namespace common
