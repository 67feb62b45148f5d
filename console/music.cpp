/*
 * Turns a music string into a list of timed notes and rests. parseMusic hands the string and the
 * running settings to a reader, which takes one command letter at a time and then whatever number,
 * sign or dots belong to it. Setting commands change the reader's own copy of the state, and each
 * note or rest is timed from that copy as it stands at that moment. A malformed command throws, so
 * the caller then gets neither notes nor changed settings.
 */
#include "console/music.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "console/command_reader.h"

namespace console {
namespace {

// Semitones above C of the letters A to G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

constexpr int kMinOctave = 0;
constexpr int kMaxOctave = 6;
constexpr int kMinLength = 1;
constexpr int kMaxLength = 64;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
// Seven octaves of twelve semitones: 84 is the B of octave 6.
constexpr int kMaxNoteNumber = 84;  // "N": 1 is C of octave 0, 0 a rest
// Each dot lengthens by half again; a run of dots grows the note without
// bound (and past a double's range), so a note takes at most this many.
constexpr int kMaxDots = 8;

// A of octave 3 sits 45 semitones above C of octave 0.
constexpr int kSemitonesToA3 = 3 * 12 + 9;
constexpr double kA3Hz = 440.0;

// One pass over one string. Settings go to a copy of the state, which
// replaces the caller's only when the whole string has been read.
class MusicReader {
 public:
  MusicReader(std::string_view text, const MusicState& state) : in_("music", text), state_(state) {}

  std::vector<Note> read() {
    while (in_.skipBlanks()) {
      const std::size_t at = in_.position();
      const char command = in_.current();
      in_.advance();
      switch (command) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G': letterNote(command); break;
        case 'N': numberedNote(at); break;
        case 'P': {
          // Read before the call: C++ leaves the order of a call's arguments open, and the digits
          // must be consumed before the dots.
          const int length = number(at, "rest length", kMinLength, kMaxLength);
          rest(length, dots());
          break;
        }
        case 'O': state_.octave = number(at, "octave", kMinOctave, kMaxOctave); break;
        // A step past either end stays at the end octave, where an O out of range is an error.
        case '<': state_.octave = std::max(kMinOctave, state_.octave - 1); break;
        case '>': state_.octave = std::min(kMaxOctave, state_.octave + 1); break;
        case 'L': state_.noteLength = number(at, "note length", kMinLength, kMaxLength); break;
        case 'T': state_.tempo = number(at, "tempo", kMinTempo, kMaxTempo); break;
        case 'M': mode(at); break;
        case '+':
        case '-':
        // fail does not return, so these cases cannot fall into the next.
        case '#': fail(at, in_.quoted(at) + " must follow a note");
        case '.': fail(at, "'.' must follow a note or rest");
        default:
          if (CommandReader::isDigit(command)) fail(at, "number " + in_.quoted(at) + " without a command");
          fail(at, "unknown command " + in_.quoted(at));
      }
    }
    return std::move(notes_);
  }

  const MusicState& state() const { return state_; }

 private:
  // Departure: [malformed-strings] a malformed music string is a console error naming the string and the position
  [[noreturn]] void fail(std::size_t at, const std::string& what) const { in_.fail(at, what); }

  // A number after a command, if one follows.
  std::optional<int> optionalNumber(const char* what, int min, int max) {
    if (!in_.peek() || !in_.digitAhead()) return std::nullopt;
    return in_.readNumber(what, min, max);
  }

  int number(std::size_t commandAt, const char* what, int min, int max) {
    if (const auto value = optionalNumber(what, min, max)) return *value;
    fail(commandAt, in_.quoted(commandAt) + " needs a number (" + what + ")");
  }

  int dots() {
    int count = 0;
    while (in_.peek() == '.') {
      if (count == kMaxDots) fail(in_.position(), "more than " + std::to_string(kMaxDots) + " dots");
      ++count;
      in_.advance();
    }
    return count;
  }

  void letterNote(char letter) {
    int semitone = kLetterSemitone[letter - 'A'];
    // A sign may leave the octave: B+ is semitone 12, the C above, which noteFrequency takes as it
    // is.
    if (const auto next = in_.peek(); next == '+' || next == '#') {
      ++semitone;
      in_.advance();
    } else if (next == '-') {
      --semitone;
      in_.advance();
    }
    // A length here holds for this note alone; the L setting stays.
    const int length = optionalNumber("note length", kMinLength, kMaxLength).value_or(state_.noteLength);
    note(noteFrequency(state_.octave, semitone), length, dots());
  }

  // The digits after N give the pitch, so the length comes from L. N46 is semitone 45 above the
  // lowest C, which is A of octave 3, 440 Hz.
  void numberedNote(std::size_t at) {
    const int noteNumber = number(at, "note number", 0, kMaxNoteNumber);
    const int dotCount = dots();
    if (noteNumber == 0) {
      rest(state_.noteLength, dotCount);
    } else {
      note(noteFrequency(kMinOctave, noteNumber - 1), state_.noteLength, dotCount);
    }
  }

  void mode(std::size_t at) {
    const auto letter = in_.peek();
    if (!letter) fail(at, "'M' needs S, N, L, B or F");
    switch (*letter) {
      case 'S':
        state_.staccato = true;
        state_.legato = false;
        break;
      case 'N':
        state_.staccato = false;
        state_.legato = false;
        break;
      case 'L':
        state_.staccato = false;
        state_.legato = true;
        break;
      case 'B': state_.background = true; break;
      case 'F': state_.background = false; break;
      default: fail(in_.position(), "unknown mode 'M" + in_.quoted(in_.position()).substr(1));
    }
    // Taken only now, so that an unknown letter is still at the reader's position when the error
    // is raised.
    in_.advance();
  }

  double seconds(int length, int dotCount) const {
    // A quarter note at tempo 120 is 4/4 * 60 / 120 = 0.5 s. One dot makes it 0.75 s, two make it
    // 1.125 s.
    double seconds = (4.0 / length) * 60.0 / state_.tempo;
    for (int i = 0; i < dotCount; ++i) seconds *= 1.5;
    return seconds;
  }

  void note(double frequencyHz, int length, int dotCount) {
    const double whole = seconds(length, dotCount);
    // What is left of the note's time parts it from the next: a note of 0.5 s sounds for 0.4375 s,
    // or 0.375 s staccato.
    const double sounding = state_.legato ? whole : state_.staccato ? whole * 3.0 / 4.0 : whole * 7.0 / 8.0;
    notes_.push_back(Note{static_cast<int>(std::lround(frequencyHz)), whole, sounding, state_.background});
  }

  void rest(int length, int dotCount) { notes_.push_back(Note{0, seconds(length, dotCount), 0.0, state_.background}); }

  CommandReader in_;
  MusicState state_;
  std::vector<Note> notes_;
};

}  // namespace

std::vector<Note> parseMusic(std::string_view text, MusicState& state) {
  MusicReader reader(text, state);
  std::vector<Note> notes = reader.read();
  state = reader.state();
  return notes;
}

double noteFrequency(int octave, int semitone) {
  // C of octave 4 is 48 - 45 = 3 semitones above A3, so 440 * 2^(3/12), about 523.25 Hz.
  const int fromA3 = octave * 12 + semitone - kSemitonesToA3;
  return kA3Hz * std::exp2(fromA3 / 12.0);
}

}  // namespace console
