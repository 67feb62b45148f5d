// The PC speaker's timeline: every tone, note and rest with its place in
// console time. The console schedules onto it (foreground and background
// rules live in Console); the window's audio pulls samples from it on its own
// thread; the headless run writes it out as the sound log.
#pragma once

#include <iosfwd>
#include <mutex>
#include <vector>

namespace console {

struct SoundEvent {
  double start = 0.0;            // console seconds
  double seconds = 0.0;          // whole length, rests included
  double soundingSeconds = 0.0;  // the audible part from `start`
  int frequencyHz = 0;           // 0 or 32767: silent
  bool background = false;       // came through the background queue
  bool operator==(const SoundEvent&) const = default;
  double end() const { return start + seconds; }
  bool audible() const { return frequencyHz > 0 && frequencyHz < 32767 && soundingSeconds > 0.0; }
};

class Speaker {
 public:
  // Appends an event; events are appended in time order.
  void schedule(const SoundEvent& event);
  // The end of the last event: when the speaker is free again.
  double busyUntil() const;
  // Background events that have not ended at `now` (the one playing counts).
  int pendingBackground(double now) const;
  // When fewer than `capacity` background events will be pending.
  double roomAt(double now, int capacity) const;
  // Cuts every sound at `now` and drops what was scheduled after it.
  void stopAt(double now);

  // For the audio thread: the events that overlap [from, to).
  std::vector<SoundEvent> eventsBetween(double from, double to) const;
  // Forgets events that ended before `before` (the log keeps its own copy).
  void prune(double before);

  // Keep every audible event for the sound log.
  void enableLog() { logging_ = true; }
  // start (s, 3 decimals) TAB frequency (Hz) TAB sounding duration (s, 4 decimals).
  void writeLog(std::ostream& out) const;

 private:
  mutable std::mutex mutex_;
  std::vector<SoundEvent> events_;
  std::vector<SoundEvent> log_;
  double freeAt_ = 0.0;  // the latest end, kept when prune forgets the events
  bool logging_ = false;
};

}  // namespace console
