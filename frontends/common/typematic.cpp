/*
 * Follows one repeating key and works out its repeats from the time of the press and a count, with
 * no timer of its own. nextAt() gives the next due time from these, and takeDue() hands out what
 * is due and advances the count.
 */
#include "frontends/common/typematic.h"

#include <cmath>
#include <limits>
#include <utility>

namespace common {

void Typematic::keyDown(int id, std::vector<std::string> keys, double t) {
  if (id_ == id) return;
  id_ = id;
  keys_ = std::move(keys);
  downAt_ = t;
  repeats_ = 0;
}

void Typematic::setKeys(int id, std::vector<std::string> keys) {
  if (id_ == id && keys_.empty()) keys_ = std::move(keys);
}

void Typematic::keyUp(int id) {
  if (id_ == id) releaseAll();
}

void Typematic::releaseAll() {
  id_.reset();
  keys_.clear();
}

double Typematic::nextAt() const {
  if (!id_ || keys_.empty()) return std::numeric_limits<double>::infinity();
  // Counted from the press, so the rate does not drift with late looks.
  return downAt_ + kDelaySeconds + static_cast<double>(repeats_) / kRepeatsPerSecond;
}

std::vector<Typematic::Repeat> Typematic::takeDue(double t) {
  std::vector<Repeat> due;
  if (nextAt() > t) return due;
  const double sinceFirst = t - (downAt_ + kDelaySeconds);
  const auto dueCount = static_cast<long long>(std::floor(sinceFirst * kRepeatsPerSecond)) + 1;
  // Looked at 0.7 s after the press, floor(0.2 * 10.9) + 1 = 3 repeats are due. Past the limit the
  // oldest are dropped for good, since the count jumps over them.
  if (dueCount - repeats_ > kMostRepeatsAtOnce) repeats_ = dueCount - kMostRepeatsAtOnce;
  while (nextAt() <= t && static_cast<int>(due.size()) < kMostRepeatsAtOnce) {
    due.push_back(Repeat{nextAt(), keys_});
    ++repeats_;
  }
  return due;
}

}  // namespace common
