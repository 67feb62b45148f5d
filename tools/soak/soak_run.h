// A soak run: one program started again and again on one headless console,
// typed at by a seeded person, until its share of keys or console time is
// spent or something goes wrong.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/language.h"
#include "frame/program.h"
#include "tools/soak/soak_device.h"

namespace soak {

struct SoakSetup {
  std::string program;
  std::uint64_t seed = 1;
  std::int64_t keys = 0;      // keys typed in the program itself; 0: no limit
  double consoleHours = 0.0;  // console time spent in it; 0: no limit
  double frozenScreenSeconds = 3600.0;
  std::string dataDirectory;                         // where GAMES.FIL lies
  const frame::ProgramRegistry* registry = nullptr;  // null: the system's programs
  console::Language language = console::Language::Swedish;
  // Called now and then while the run goes on: keys typed in the program so far.
  std::function<void(std::int64_t keys)> onProgress;
};

struct SoakResult {
  std::string program;
  bool passed = true;
  std::string failure;   // what went wrong
  std::string failedIn;  // the program running then
  double failedAtSeconds = 0.0;
  std::string recentKeys;  // the last strokes before it, as a key script
  std::string screen;      // the screen then, or at the end
  double startTimeOfDay = 0.0;
  std::int64_t sessions = 0;
  std::int64_t keys = 0;  // in all programs
  std::int64_t checks = 0;
  double consoleSeconds = 0.0;
  std::map<std::string, ProgramTally> tallies;
  std::vector<std::string> untranslated;  // in English: texts written that had no English
};

SoakResult runSoak(const SoakSetup& setup);

// The excursion limit of a soak of `program`: the menu and the rules viewer
// only hand on, so their soaks come back soon; a game's allows a trip
// through the menu.
std::int64_t excursionKeysFor(const std::string& program);

}  // namespace soak
