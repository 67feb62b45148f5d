#include "console/speaker.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace console {
namespace {

// Sounds that have begun by `now` stop there; those that had not begun never sound.
void cutAt(std::vector<SoundEvent>& events, double now) {
  std::erase_if(events, [now](const SoundEvent& event) { return event.start >= now; });
  for (SoundEvent& event : events) {
    if (event.end() <= now) continue;
    event.seconds = now - event.start;
    event.soundingSeconds = std::min(event.soundingSeconds, event.seconds);
  }
}

// Fixed-point text that does not depend on the C locale.
void writeFixed(std::ostream& out, double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.write(buffer, result.ptr - buffer);
}

}  // namespace

void Speaker::listen(SpeakerListener* listener) {
  listener_ = listener;
  if (listener_)
    for (const SoundEvent& event : events_) listener_->scheduled(event);
}

void Speaker::schedule(const SoundEvent& event) {
  events_.push_back(event);
  freeAt_ = std::max(freeAt_, event.end());
  if (logging_ && event.audible()) log_.push_back(event);
  if (listener_) listener_->scheduled(event);
}

double Speaker::busyUntil() const { return freeAt_; }

int Speaker::pendingBackground(double now) const {
  return static_cast<int>(
      std::ranges::count_if(events_, [now](const SoundEvent& event) { return event.background && event.end() > now; }));
}

double Speaker::roomAt(double now, int capacity) const {
  // With no room at all the queue could never take an entry; one is the least.
  capacity = std::max(capacity, 1);
  std::vector<double> ends;
  for (const SoundEvent& event : events_)
    if (event.background && event.end() > now) ends.push_back(event.end());
  if (static_cast<int>(ends.size()) < capacity) return now;
  // Room comes when all but capacity - 1 of the pending entries have ended.
  const auto nth = ends.begin() + static_cast<std::ptrdiff_t>(ends.size() - capacity);
  std::ranges::nth_element(ends, nth);
  return *nth;
}

void Speaker::stopAt(double now) {
  cutAt(events_, now);
  cutAt(log_, now);
  freeAt_ = std::min(freeAt_, now);
  if (listener_) listener_->stopped(now);
}

std::vector<SoundEvent> Speaker::eventsBetween(double from, double to) const {
  std::vector<SoundEvent> overlapping;
  for (const SoundEvent& event : events_)
    if (event.start < to && event.end() > from) overlapping.push_back(event);
  return overlapping;
}

void Speaker::prune(double before) {
  std::erase_if(events_, [before](const SoundEvent& event) { return event.end() < before; });
}

void Speaker::writeLog(std::ostream& out) const {
  for (const SoundEvent& event : log_) {
    writeFixed(out, event.start, 3);
    out << '\t' << event.frequencyHz << '\t';
    writeFixed(out, event.soundingSeconds, 4);
    out << '\n';
  }
}

}  // namespace console
