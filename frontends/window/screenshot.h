// Screenshots: the screen as the window shows it (blinking parts showing,
// the border band around it) at the 4:3 shape of the monitor in
// whole-number scaling, so every pixel stays sharp: graphics 1600x1200 and
// text 2160x1600 inside their bands.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "render/renderer.h"

namespace window {

render::Picture screenshotPicture(const console::Screen& screen);

}  // namespace window
