// Music strings: notes, rests, octave, length, tempo, staccato and
// background play, as one-letter commands ("MBT180O3L4GGL8GE").
#pragma once

#include <string_view>
#include <vector>

namespace console {

// Kept from one string to the next until a command changes it; starts afresh
// for each program.
struct MusicState {
  int octave = 4;           // 0-6
  int noteLength = 4;       // 1-64: 1 whole, 4 quarter...
  int tempo = 120;          // quarter notes a minute, 32-255
  bool staccato = false;    // sound 3/4 of each note instead of 7/8
  bool legato = false;      // sound the whole of each note ("ML"; never with staccato)
  bool background = false;  // notes go to the queue; the program goes on
  bool operator==(const MusicState&) const = default;
};

// One note or rest as the speaker plays it.
struct Note {
  int frequencyHz = 0;           // 0 for a rest
  double seconds = 0.0;          // the whole length
  double soundingSeconds = 0.0;  // how long it sounds (7/8 or 3/4 of a note; 0 for a rest)
  bool background = false;       // played from the queue (an "MB" came ahead of it)
  bool operator==(const Note&) const = default;
};

// Reads a music string, updating `state` as its settings come, and returns
// its notes and rests in order. Throws ConsoleError naming the string and
// the position of a malformed command or a value out of range.
std::vector<Note> parseMusic(std::string_view text, MusicState& state);

// The frequency of a note: octave 0-6, semitone 0-11 from C (A3 = 440 Hz).
// A semitone outside 0-11 reaches into the octave below or above: "C-" is
// semitone -1, the B under the octave's C.
double noteFrequency(int octave, int semitone);

}  // namespace console
