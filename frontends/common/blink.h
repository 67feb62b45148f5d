// Blinking as a VGA does it, counted in frames of its 70 Hz refresh: blinking
// text shows for 16 frames and hides for 16 (about 2.2 Hz), the cursor twice
// as fast.
#pragma once

#include "console/screen.h"
#include "render/renderer.h"

namespace common {

inline constexpr double kTextBlinkHalfPeriod = 16.0 / 70.0;
inline constexpr double kCursorBlinkHalfPeriod = 8.0 / 70.0;

// Which parts of a screen blink at all.
struct Blinking {
  bool text = false;    // some cell on the text screen has the blink bit
  bool cursor = false;  // the text screen shows a cursor
  bool operator==(const Blinking&) const = default;
};

Blinking blinkingParts(const console::Screen& screen);

// The phase at `seconds`; a part that does not blink is shown, so that its
// phase never asks for a new frame.
render::BlinkPhase blinkPhaseAt(double seconds, Blinking blinking);

// When the phase of a blinking part next flips after `seconds`; infinity
// when nothing blinks.
double nextBlinkFlip(double seconds, Blinking blinking);

}  // namespace common
