// Music strings, one a line, played one after another with the music state
// carried over as a program carries it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/errors.h"
#include "console/music.h"
#include "fuzz/check.h"

namespace {

// The lowest and highest notes: C flat of octave 0 and B sharp of octave 6
// (the top note number lies below it).
const double kLowestHz = std::floor(console::noteFrequency(0, -1));
const double kHighestHz = std::ceil(console::noteFrequency(6, 12));
// A whole note at the slowest tempo with every dot a note may take.
constexpr double kLongestSeconds = 4 * 60.0 / 32 * 25.7;

bool validState(const console::MusicState& s) {
  return s.octave >= 0 && s.octave <= 6 && s.noteLength >= 1 && s.noteLength <= 64 && s.tempo >= 32 && s.tempo <= 255 &&
         !(s.staccato && s.legato);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  console::MusicState state;
  for (const std::string_view text : fuzz::pieces(input, '\n')) {
    const console::MusicState before = state;
    try {
      for (const console::Note& note : console::parseMusic(text, state)) {
        fuzz::check(note.seconds > 0 && note.seconds <= kLongestSeconds, "a note lasts a sensible time");
        fuzz::check(note.soundingSeconds >= 0 && note.soundingSeconds <= note.seconds,
                    "a note sounds at most its length");
        if (note.frequencyHz == 0) {
          fuzz::check(note.soundingSeconds == 0, "a rest is silent");
        } else {
          fuzz::check(note.frequencyHz >= kLowestHz && note.frequencyHz <= kHighestHz, "a note is in range");
        }
      }
    } catch (const console::ConsoleError&) {
      fuzz::check(state == before, "a malformed string leaves the music state as it was");
    }
    fuzz::check(validState(state), "the music state stays within its ranges");
  }
  return 0;
}
