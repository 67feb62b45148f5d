// Console time read from a wall clock at the console's own pace, or at the
// fast-forward pace while the fast-forward key is held. Console time never
// jumps: a change of pace goes on from where time stands. The programs see
// only console time, so they behave as at the own pace, only sooner.
#pragma once

namespace common {

class PacedTime {
 public:
  // Console seconds per wall second while the fast-forward key is held.
  static constexpr double kFastForwardRate = 8.0;

  PacedTime() = default;
  // Console time `base` at wall time `anchor`, fast or at the own pace.
  PacedTime(double base, double anchor, bool fast)
      : base_(base), anchor_(anchor), rate_(fast ? kFastForwardRate : 1.0) {}
  double base() const { return base_; }
  double anchor() const { return anchor_; }

  // Console time at wall time `wall` (seconds, on the caller's one clock).
  double at(double wall) const { return base_ + rate_ * (wall - anchor_); }
  bool fast() const { return rate_ != 1.0; }
  // From `wall` on, time runs fast (or at its own pace again).
  void setFast(double wall, bool fast) {
    if (fast == this->fast()) return;
    restartAt(wall, at(wall));
    rate_ = fast ? kFastForwardRate : 1.0;
  }
  // Console time reads `consoleTime` at `wall`, at the same pace.
  void restartAt(double wall, double consoleTime) {
    base_ = consoleTime;
    anchor_ = wall;
  }

 private:
  double base_ = 0.0;
  double anchor_ = 0.0;
  double rate_ = 1.0;
};

}  // namespace common
