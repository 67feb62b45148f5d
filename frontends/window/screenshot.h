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

// A file name in the current directory that is not taken yet:
// STEM-YYYYMMDD-HHMMSS.png, with -2, -3... when a second comes twice.
std::string freeScreenshotName(const std::string& stem);

// Saves the screenshot and returns its file name; throws console::ConsoleError
// when the file cannot be written.
std::string saveScreenshot(const console::Screen& screen, const std::string& stem);

}  // namespace window
