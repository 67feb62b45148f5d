/*
 * Compares the screen's version and blink phase with those last shown to decide on a frame. decide
 * leaves the shown state alone, so a change held back by the frame limit is found again until
 * presented records it.
 */
#include "frontends/common/frame_pacer.h"

namespace common {

FrameDecision FramePacer::decide(const console::Screen& screen, double t) {
  // Which parts blink changes only with the screen.
  if (!scanned_ || screen.version != scannedVersion_) {
    blinking_ = blinkingParts(screen);
    scannedVersion_ = screen.version;
    scanned_ = true;
  }
  FrameDecision decision;
  decision.phase = blinkPhaseAt(t, blinking_);
  decision.lookAgainAt = nextBlinkFlip(t, blinking_);
  const bool changed = redraw_ || screen.version != shownVersion_ ||
                       decision.phase.blinkingTextVisible != shownPhase_.blinkingTextVisible ||
                       decision.phase.cursorVisible != shownPhase_.cursorVisible;
  if (!changed) return decision;
  const double due = lastFrameAt_ + kFrameSeconds;
  // A change 5 ms after the last frame waits until about 16.7 ms after it.
  if (t < due) {
    decision.lookAgainAt = due;
    return decision;
  }
  decision.present = true;
  return decision;
}

void FramePacer::presented(const console::Screen& screen, const FrameDecision& decision, double t) {
  redraw_ = false;
  shownVersion_ = screen.version;
  shownPhase_ = decision.phase;
  lastFrameAt_ = t;
}

}  // namespace common
