// Held keys repeat at the PC's typematic timing, whatever the window system
// does: cases as key downs and ups at console times, and the repeats typed.
#include "frontends/common/typematic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using common::Typematic;

// A key event at a console time: down (with the key it types, "" for one
// that types nothing), up, or a look at the clock with no event.
struct Step {
  enum class Kind { Down, Up, Look } kind;
  int id = 0;
  double at = 0.0;
  std::string key;
};

Step down(int id, double at, std::string key) { return {Step::Kind::Down, id, at, std::move(key)}; }
Step up(int id, double at) { return {Step::Kind::Up, id, at, {}}; }
Step look(double at) { return {Step::Kind::Look, 0, at, {}}; }

struct Typed {
  double at;
  std::string key;
};

// Drives a Typematic as a front end does: the repeats due before each event
// are typed ahead of it.
std::vector<Typed> repeatsOf(const std::vector<Step>& steps) {
  Typematic typematic;
  std::vector<Typed> typed;
  for (const Step& step : steps) {
    for (const Typematic::Repeat& repeat : typematic.takeDue(step.at))
      for (const std::string& key : repeat.keys) typed.push_back({repeat.at, key});
    if (step.kind == Step::Kind::Down)
      typematic.keyDown(step.id, step.key.empty() ? std::vector<std::string>{} : std::vector{step.key}, step.at);
    if (step.kind == Step::Kind::Up) typematic.keyUp(step.id);
  }
  return typed;
}

// The repeat times of a key held from `from`, n of them.
std::vector<double> repeatTimes(double from, int n) {
  std::vector<double> times;
  for (int i = 0; i < n; ++i) times.push_back(from + Typematic::kDelaySeconds + i / Typematic::kRepeatsPerSecond);
  return times;
}

constexpr int kA = 30, kB = 48, kShift = 42;

TEST(Typematic, HeldKeysRepeatAtThePcsTiming) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<double> expectedTimes;
    std::string expectedKeys;  // one character a repeat
  } cases[] = {
      {"a tap does not repeat", {down(kA, 1.0, "a"), up(kA, 1.1), look(5.0)}, {}, ""},
      {"held just short of the delay: no repeat", {down(kA, 1.0, "a"), up(kA, 1.499)}, {}, ""},
      {"held to the delay: the first repeat", {down(kA, 1.0, "a"), up(kA, 1.5)}, repeatTimes(1.0, 1), "a"},
      {"held a second: 0.5 s, then 10.9 a second", {down(kA, 0.0, "a"), up(kA, 1.0)}, repeatTimes(0.0, 6), "aaaaaa"},
      {"looks in between change nothing",
       {down(kA, 0.0, "a"), look(0.55), look(0.6), look(0.77), look(0.99), up(kA, 1.0)},
       repeatTimes(0.0, 6),
       "aaaaaa"},
      {"a second key takes the repeat over",
       {down(kA, 0.0, "a"), down(kB, 0.7, "b"), up(kA, 0.8), up(kB, 1.25)},
       {0.5, 0.5 + 1 / Typematic::kRepeatsPerSecond, 0.5 + 2 / Typematic::kRepeatsPerSecond, 1.2},
       "aaab"},
      {"the key let go last does not hand the repeat back",
       {down(kA, 0.0, "a"), down(kB, 0.1, "b"), up(kB, 0.2), look(3.0), up(kA, 3.0)},
       {},
       ""},
      {"letting go of a key that is not repeating stops nothing",
       {down(kA, 0.0, "a"), down(kB, 1.0, "b"), up(kA, 1.1), up(kB, 1.55)},
       {0.5, 0.5 + 1 / Typematic::kRepeatsPerSecond, 0.5 + 2 / Typematic::kRepeatsPerSecond,
        0.5 + 3 / Typematic::kRepeatsPerSecond, 0.5 + 4 / Typematic::kRepeatsPerSecond,
        0.5 + 5 / Typematic::kRepeatsPerSecond, 1.5},
       "aaaaaab"},
      {"the system's own repeat (a down again) neither types nor restarts the delay",
       {down(kA, 0.0, "a"), down(kA, 0.3, "a"), down(kA, 0.34, "a"), up(kA, 0.6)},
       repeatTimes(0.0, 2),
       "aa"},
      {"a modifier pressed while a key is held stops its repeat and repeats nothing",
       {down(kA, 0.0, "A"), down(kShift, 0.6, ""), look(2.0), up(kShift, 2.0), up(kA, 2.0)},
       repeatTimes(0.0, 2),
       "AA"},
  };
  for (const auto& c : cases) {
    const std::vector<Typed> typed = repeatsOf(c.steps);
    std::string keys;
    for (const Typed& t : typed) keys += t.key;
    EXPECT_EQ(keys, c.expectedKeys) << c.what;
    ASSERT_EQ(typed.size(), c.expectedTimes.size()) << c.what;
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_NEAR(typed[i].at, c.expectedTimes[i], 1e-9) << c.what;
  }
}

TEST(Typematic, TenSecondsHeldGiveTheRateWithoutDrift) {
  // One look per repeat, each a little late, as a front end's waits are.
  Typematic typematic;
  typematic.keyDown(kA, {std::string(1, '\0') + "M"}, 100.0);
  int repeats = 0;
  double lastAt = 0.0;
  while (typematic.nextAt() <= 110.0) {
    for (const Typematic::Repeat& repeat : typematic.takeDue(typematic.nextAt() + 0.003)) {
      ++repeats;
      lastAt = repeat.at;
      EXPECT_EQ(repeat.keys, std::vector<std::string>{std::string(1, '\0') + "M"});  // an arrow stays whole
    }
  }
  // 1 at 100.5, then one every 1/10.9 s: 9.5 s give 103 more.
  EXPECT_EQ(repeats, 104);
  EXPECT_NEAR(lastAt, 100.5 + 103 / Typematic::kRepeatsPerSecond, 1e-9);
}

TEST(Typematic, WaitsOnlyForARepeatThatWillType) {
  Typematic typematic;
  EXPECT_TRUE(std::isinf(typematic.nextAt()));  // nothing held
  typematic.keyDown(kShift, {}, 0.0);
  EXPECT_TRUE(std::isinf(typematic.nextAt()));  // held, but types nothing
  typematic.keyDown(kA, {}, 1.0);
  EXPECT_TRUE(std::isinf(typematic.nextAt()));  // its text not known yet
  typematic.setKeys(kB, {"b"});
  EXPECT_TRUE(std::isinf(typematic.nextAt()));  // the text of another key
  typematic.setKeys(kA, {"å"});
  EXPECT_DOUBLE_EQ(typematic.nextAt(), 1.5);
  typematic.setKeys(kA, {"x"});  // a press's text is set once
  EXPECT_EQ(typematic.takeDue(1.5).at(0).keys, std::vector<std::string>{"å"});
  typematic.releaseAll();
  EXPECT_TRUE(std::isinf(typematic.nextAt()));
  EXPECT_TRUE(typematic.takeDue(10.0).empty());
}

TEST(Typematic, ALateLookCatchesUpWithNoMoreThanTheKeyboardBufferHolds) {
  Typematic typematic;
  typematic.keyDown(kA, {"a"}, 0.0);
  const auto late = typematic.takeDue(60.0);  // the program was busy for a minute
  ASSERT_EQ(late.size(), static_cast<std::size_t>(Typematic::kMostRepeatsAtOnce));
  EXPECT_LE(late.back().at, 60.0);
  EXPECT_GT(late.back().at, 60.0 - 1 / Typematic::kRepeatsPerSecond);
  EXPECT_TRUE(typematic.takeDue(60.0).empty());  // each repeat once
  EXPECT_EQ(typematic.takeDue(60.0 + 1 / Typematic::kRepeatsPerSecond).size(), 1u);
}

}  // namespace
