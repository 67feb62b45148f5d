// The window front end: the console's screen, speaker and keyboard in an
// SDL2 window. Console time is wall time; every wait sleeps in the window's
// event queue, so keys arrive at once and a waiting program costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/front_end.h"

namespace window {

// What the window has done, for measurements.
struct WindowCounters {
  std::uint64_t framesPresented = 0;  // frames of the console's screen
  std::uint64_t keysDelivered = 0;    // keys put into the keyboard buffer
  double firstFrameAt = -1.0;         // console time of the first frame, -1 before it
};

// Opens the window, named and classed as `programName`, the name the
// program was started by; throws console::ConsoleError when SDL cannot open one.
// `muted`: the sound starts off (Ctrl+M turns it on).
std::unique_ptr<console::FrontEnd> makeWindowFrontEnd(const std::string& programName, bool muted = false);

// The counters of a window front end; nullptr for any other front end.
const WindowCounters* countersOf(const console::FrontEnd& frontEnd);

}  // namespace window
