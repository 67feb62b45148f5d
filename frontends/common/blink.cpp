/*
 * Works out what blinks and when from the screen and the time alone: nothing is stored, and the
 * phase and the next flip come from the same half periods.
 */
#include "frontends/common/blink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {
namespace {

// Even half periods show, odd ones hide: 0.3 s over the text's 16/70 s is about 1.31, floor 1, so
// hidden.
bool firstHalf(double seconds, double halfPeriod) {
  return static_cast<long long>(std::floor(seconds / halfPeriod)) % 2 == 0;
}

// With the same 0.3 s the result is (1 + 1) * 16/70, about 0.457 s.
double nextMultiple(double seconds, double halfPeriod) { return (std::floor(seconds / halfPeriod) + 1.0) * halfPeriod; }

}  // namespace

Blinking blinkingParts(const console::Screen& screen) {
  if (screen.mode != console::ScreenMode::Text) return Blinking{};
  Blinking blinking;
  blinking.cursor = screen.cursorVisible;
  for (int row = 1; row <= console::kRows && !blinking.text; ++row)
    for (int column = 1; column <= screen.columns; ++column)
      if (screen.cell(row, column).attr & 0x80) {
        blinking.text = true;
        break;
      }
  return blinking;
}

render::BlinkPhase blinkPhaseAt(double seconds, Blinking blinking) {
  return render::BlinkPhase{!blinking.text || firstHalf(seconds, kTextBlinkHalfPeriod),
                            !blinking.cursor || firstHalf(seconds, kCursorBlinkHalfPeriod)};
}

double nextBlinkFlip(double seconds, Blinking blinking) {
  double next = std::numeric_limits<double>::infinity();
  if (blinking.text) next = std::min(next, nextMultiple(seconds, kTextBlinkHalfPeriod));
  if (blinking.cursor) next = std::min(next, nextMultiple(seconds, kCursorBlinkHalfPeriod));
  return next;
}

}  // namespace common
