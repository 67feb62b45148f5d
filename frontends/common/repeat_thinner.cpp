#include "frontends/common/repeat_thinner.h"

#include <cmath>

#include "frontends/common/typematic.h"

namespace common {

bool RepeatThinner::admit(const std::string& key, double t) {
  const bool same = key == key_;
  const double gap = t - lastAt_;
  key_ = key;
  lastAt_ = t;
  const bool repeat = same && (gap < kRepeatGapSeconds || (inRun_ && gap < kLateRepeatSeconds));
  inRun_ = repeat;
  if (!repeat) {
    // A press. After a pause no longer than a terminal's repeat delay it may
    // be the first repeat of a key held since the last press.
    if (same && t - lastPressAt_ <= kFirstRepeatSeconds && passed_ == 1) {
      passed_ = 2;
    } else {
      origin_ = t;
      passed_ = 1;
    }
    lastPressAt_ = t;
    return true;
  }
  const double held = t - origin_;
  const long long allowed =
      held < Typematic::kDelaySeconds
          ? 1
          : 2 + static_cast<long long>(std::floor((held - Typematic::kDelaySeconds) * Typematic::kRepeatsPerSecond));
  if (passed_ >= allowed) return false;
  ++passed_;
  return true;
}

}  // namespace common
