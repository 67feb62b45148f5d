// The person at the keyboard of a soak run: a seeded stream of keys, lock
// changes and pauses, weighted toward what each program's screens accept.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// One thing the person does.
struct Stroke {
  enum class Kind { Key, CapsLock, NumLock };
  Kind kind = Kind::Key;
  std::string key;  // Kind::Key: one character, or 0 and a key code
};

// A weighted choice of what to type next.
struct Choice {
  enum class Kind {
    Key,     // `keys` as it stands
    Letter,  // one of the letters of `keys`, in the case the locks and shift give
    Noise,   // any key of the keyboard
    CapsLock,
    NumLock,
  };
  Kind kind = Kind::Key;
  std::string keys;
  double weight = 1.0;
};

// How one program is typed at: what, and how fast.
struct Profile {
  std::vector<Choice> choices;
  double shortestGapSeconds = 0.15;  // between two keys, spread evenly on a log scale
  double longestGapSeconds = 2.0;
  double pauseChance = 0.01;    // a pause of seconds to a minute or two
  double breakChance = 0.0005;  // the person leaves for a quarter of an hour or so
  double senseChance = 0.0;     // how often the person thinks first (see helpers.h)
};

// The profile of `program` in a soak aimed at `target` (the menu leans toward
// the target's entry, so a soak keeps coming back to its program), from the
// program's "soak" in programs/catalogue.txt.
Profile profileFor(const std::string& program, const std::string& target);

// A catalogue's "soak" read: the profile, and the program's facts for the soak.
struct ProfileText {
  Profile profile;
  bool menu = false;       // the menu's person, whose digits lean toward the target...
  std::size_t menuAt = 0;  // ...among the choices here
  std::string digits;      // the menu's digits that start it, where more than its own
  std::string block;       // the menu choices a start may find, where others than those
};
// Throws std::invalid_argument naming what it cannot read.
ProfileText readProfile(std::string_view text);

// The menu entry that starts `program` (0 for none).
int menuEntryOf(const std::string& program);

// The menu choices a start of `program` may find in the shared block, left
// by the menu or the rules viewer ("" for a program no digit starts).
std::string blockChoicesOf(const std::string& program);

class Typist {
 public:
  explicit Typist(std::uint64_t seed) : random_(seed) {}

  // What to do next in `program`; `capsLock` decides the case of letters.
  Stroke next(const Profile& profile, bool capsLock);
  // Seconds until the next stroke.
  double gap(const Profile& profile);

  // For the run's own choices (start blocks, times of day).
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

 private:
  std::string noiseKey();
  std::mt19937_64 random_;
};

// A key as a key script writes it ("S", "{Enter}", "{Left}", "{{").
std::string scriptText(const std::string& key);

}  // namespace soak
