// Notes heard in a recording of the speaker, and how they compare with a
// sound log: every note present, at its pitch, for its length. Used to check
// what an audio device was really given against what the console scheduled.
#pragma once

#include <istream>
#include <span>
#include <string>
#include <vector>

namespace sound_check {

struct Note {
  double start = 0.0;    // seconds into the recording
  double seconds = 0.0;  // how long it sounded
  double frequencyHz = 0.0;
};

struct LoggedNote {
  double start = 0.0;
  int frequencyHz = 0;
  double seconds = 0.0;
};

// The notes of a recording at `sampleRate` made by the speaker's synthesis
// (a square wave of amplitude `amplitude`, ramped on and off).
std::vector<Note> findNotes(std::span<const float> samples, double sampleRate, double amplitude);

// A sound log: start TAB frequency TAB duration per line.
std::vector<LoggedNote> readLog(std::istream& in);

struct Tolerance {
  double pitch = 0.005;   // relative
  double length = 0.001;  // seconds, once settled
  // While a device's rate is being learnt (its first second or so) a note
  // may be off by the device's drift.
  double settlingLength = 0.008;  // seconds, for notes before `settledAfter`
  double settlingOnset = 0.010;
  double settledAfter = 1.5;  // console seconds
  double lengthShare = 0.0;   // and this share of the logged length
  double onset = 0.003;       // seconds off the local line through the onsets
};

// Compares the heard notes with the log, note for note, up to the log's
// notes that end by `until` (console seconds). Lengths and onsets are taken
// in the device's own time: its rate is the slope of the onsets against the
// log's starts around each note. Returns the faults found, one a line.
std::vector<std::string> compare(const std::vector<Note>& heard, const std::vector<LoggedNote>& logged, double until,
                                 const Tolerance& tolerance);

}  // namespace sound_check
