// When the window shows a new frame: when the screen changed or a blinking
// part flipped, at most 60 times a second, and never when nothing changed.
#pragma once

#include <cstdint>
#include <limits>

#include "console/screen.h"
#include "frontends/common/blink.h"
#include "render/renderer.h"

namespace common {

struct FrameDecision {
  bool present = false;
  render::BlinkPhase phase;  // the phase to show when presenting
  // When a frame may next be needed (a deferred change, the next blink flip);
  // infinity when only a change of the screen can call for one.
  double lookAgainAt = std::numeric_limits<double>::infinity();
};

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  FramePacer() = default;
  // A display that blinks the cursor by itself (a terminal) never needs a
  // frame for the cursor's blink.
  explicit FramePacer(bool blinksCursor) : blinksCursor_(blinksCursor) {}

  FrameDecision decide(const console::Screen& screen, double t);
  // The frame `decision` asked for is on the screen.
  void presented(const console::Screen& screen, const FrameDecision& decision, double t);
  // Shows the screen through `show` (given the blink phase to show) when a
  // frame is due, and takes it as presented; returns when to look again.
  template <class Show>
  double presentIfDue(const console::Screen& screen, double t, Show&& show) {
    const FrameDecision decision = decide(screen, t);
    if (decision.present) {
      show(decision.phase);
      presented(screen, decision, t);
    }
    return decision.lookAgainAt;
  }
  // The window lost its picture (exposed, resized): the next look presents.
  void redraw() { redraw_ = true; }

 private:
  bool blinksCursor_ = true;
  bool redraw_ = true;
  std::uint64_t shownVersion_ = 0;
  render::BlinkPhase shownPhase_;
  double lastFrameAt_ = -std::numeric_limits<double>::infinity();
  bool scanned_ = false;
  std::uint64_t scannedVersion_ = 0;
  Blinking blinking_;
};

}  // namespace common
