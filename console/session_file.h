// A recorded session as text: what decided the run, then one event a line.
//
//   kavaluna-session 1
//   program KAVALUNA
//   seed clock                 (or a number: the --seed of the run)
//   time 12:00:00              (the time of day at the start)
//   locks none                 (or caps, num, caps num: the lock state at the start)
//   look 0.005                 (console seconds a look that finds no key lets pass)
//   start 0.312                (console time at which the session starts)
//   games-file data/GAMES.FIL  (only when the run was given one)
//   language en                (only when not Swedish; a session without it is Swedish)
//   2.25 key 7                 a key entered the buffer at that console time
//   3.1 locks caps             the lock state changed
//   4 typed {Enter}            a key-script item, typed when the program looked
//                              for a key at or after that time
//   61.5 end                   the program ended (or: stop, the run was stopped
//                              from outside; error, a console error ended it)
//
// Blank lines and lines starting with # are skipped. Keys are written as in a
// key script ({Enter}, {Up}, å), with {code N} and {ext N} for codes no name covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_script.h"
#include "console/language.h"

namespace console {

inline constexpr std::string_view kSessionFormat = "kavaluna-session";
inline constexpr int kSessionVersion = 1;

// The longest session a file holds, in console seconds (115 days): a
// recording stops there, and a replay refuses any later time, so that every
// replay ends in a time proportional to what it recorded.
inline constexpr double kLongestSession = 1e7;
// The console time a look that finds no key lets pass, as the front ends
// take it (5 to 25 ms); shorter looks would let a replay spin on one moment.
inline constexpr double kShortestLook = 0.001;
inline constexpr double kLongestLook = 0.1;

struct SessionStart {
  std::string program;
  std::optional<std::int64_t> seed;  // none: the clock seeds, as in the run
  double timeOfDay = 0.0;            // whole seconds since midnight
  std::uint8_t locks = 0;
  double lookSeconds = 0.005;
  double startTime = 0.0;
  std::string gamesFile;  // empty: looked up as usual
  Language language = Language::Swedish;
};

struct SessionEvent {
  enum class Kind : std::uint8_t { Key, Locks, Typed, End, Stop, Error };
  Kind kind = Kind::Key;
  double time = 0.0;
  KeyBytes key;  // Key: one character, or 0 and a key code
  std::uint8_t locks = 0;
  int line = 0;     // where it stands in the file
  ScriptItem item;  // Typed, as the recorder writes it
};

struct Session {
  SessionStart start;
  std::vector<SessionEvent> events;  // keys and lock changes that arrived while the program waited, in order
  std::vector<ScriptItem> typed;     // the "typed" items, each with its time (at) and line, in order
  std::optional<SessionEvent> end;   // none: the recording was cut short
  int lastLine = 0;
  double lastTime = 0.0;  // of the last event or typed item; the start when there is none
};

std::string sessionHeaderText(const SessionStart& start);
std::string sessionEventLine(const SessionEvent& event);
// A console time as the file writes it: the shortest digits that read back
// as the same number, in fixed notation, so that a replay finds every moment
// exactly where it was recorded.
std::string sessionTimeText(double seconds);
// Recordings written in whole microseconds hold some times a hair above the
// console time they stand for (2.015 for 2.014999999999979, a sum of looks)
// and others up to a microsecond below it. A replay takes a recorded time as
// reached at a console time at most this far below it.
inline constexpr double kSessionTimeSlack = 0.5e-6;
inline bool sessionTimeReached(double recorded, double consoleTime) {
  return recorded <= consoleTime + kSessionTimeSlack;
}
// The whole microsecond at or before `seconds` (a hair below one counts as
// it): what a recording in whole microseconds wrote for that time.
double sessionTime(double seconds);
// A key (one character, or 0 and a key code) as a session writes it.
std::string sessionKeyText(const std::string& key);

// Throws ConsoleError "line N: what is wrong".
Session parseSession(std::string_view text);

// "HH:MM:SS", two digits each, as the header and --time write a time of day;
// seconds since midnight.
std::optional<double> parseClockTime(std::string_view text);

}  // namespace console
