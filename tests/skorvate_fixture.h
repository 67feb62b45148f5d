// A SKORVATE object on a headless console, for driving its operations one
// by one, and key scripts for whole flights.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "programs/skorvate/skorvate.h"
#include "tests/harness.h"

namespace skorvate_testing {

struct LanderRig {
  explicit LanderRig(std::string keys = {})
      : run({.keys = std::move(keys), .idleSeconds = 1000.0}), game(run.console(), block) {
    run.console().playMusic("mb");  // as the program sets it at its start
  }

  void press(int keyCode) { run.console().keyboard().press(console::extendedKey(keyCode)); }
  void press(const std::string& key) { run.console().keyboard().press(key); }
  int pixel(int x, int y) { return run.console().point(x, y); }

  testing_harness::ScriptedRun run;
  frame::SharedBlock block = testing_harness::throughMenu(3);
  skorvate::Skorvate game;
};

// Keys for one scripted flight: `rights` right arrows, all taken in the
// first step, then one up arrow in each of `upSteps` (step numbers from 1).
// Each wait is a little short of its steps, so the key is waiting when the
// step looks.
inline std::string flightKeys(int rights, std::initializer_list<int> upSteps) {
  const double stepSeconds = 1.0 / skorvate::kFlightStepsPerSecond;
  std::string keys;
  for (int i = 0; i < rights; ++i) keys += "{Right}";
  int last = 1;
  for (const int step : upSteps) {
    keys += "{wait " + std::to_string((step - last) * stepSeconds - 0.2 * stepSeconds) + "}{Up}";
    last = step;
  }
  return keys;
}

// Lands on the pad at x 145 with a downward speed of 0.72 in step 117
// (elapsed 35.1): score 14245.
inline std::string padLandingKeys() {
  return flightKeys(58, {38, 46, 53, 61, 68, 76, 81, 84, 87, 90, 94, 99, 105, 112});
}

// Touches down at x 28 with a downward speed of 0.75 in step 110: a soft miss.
inline std::string softMissKeys() { return flightKeys(10, {38, 46, 53, 61, 68, 76, 81, 84, 87, 90, 94, 99, 105}); }

inline std::vector<int> frequencies(const testing_harness::ScriptedRun& run) {
  std::vector<int> out;
  for (const auto& tone : run.tones()) out.push_back(tone.frequencyHz);
  return out;
}

}  // namespace skorvate_testing
