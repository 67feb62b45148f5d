// A terminal's own repeats of a held key thinned to the PC's pace: cases as
// the arrival times of one key, and how many reach the program.
#include "frontends/common/repeat_thinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int admitted(const std::vector<double>& arrivals, const std::string& key = std::string{'\0', 72}) {
  common::RepeatThinner thinner;
  int count = 0;
  for (const double t : arrivals) count += thinner.admit(key, t) ? 1 : 0;
  return count;
}

// A key held from 0 to `until`: the terminal repeats it from `delay` on, `rate` a second.
std::vector<double> held(double delay, double rate, double until) {
  std::vector<double> arrivals{0.0};
  for (double t = delay; t <= until + 1e-9; t += 1.0 / rate) arrivals.push_back(t);
  return arrivals;
}

std::vector<double> evenly(int count, double from, double step) {
  std::vector<double> arrivals;
  for (int i = 0; i < count; ++i) arrivals.push_back(from + i * step);
  return arrivals;
}

TEST(RepeatThinner, HeldKeysAtThePcsPaceSeparatePressesAllCount) {
  struct Case {
    const char* what;
    std::vector<double> arrivals;
    int least;
    int most;
  };
  const std::vector<Case> cases = {
      // The PC: the press, the first repeat at 0.5 s, then 10.9 a second: 28 by 3 s.
      {"xterm's 25 a second after 0.66 s, for 3 s", held(0.66, 25, 3.0), 27, 29},
      {"30 a second after 0.25 s, for 3 s", held(0.25, 30, 3.0), 27, 29},
      {"60 keys within 0.1 s", evenly(60, 0.0, 0.1 / 60), 1, 1},
      {"presses 0.2 s apart", evenly(10, 0.0, 0.2), 10, 10},
      {"presses 0.16 s apart", evenly(10, 0.0, 0.16), 10, 10},
  };
  for (const Case& c : cases) {
    const int n = admitted(c.arrivals);
    EXPECT_GE(n, c.least) << c.what;
    EXPECT_LE(n, c.most) << c.what;
  }
}

TEST(RepeatThinner, AnotherKeyIsAPressOfItsOwn) {
  common::RepeatThinner thinner;
  const std::string up{'\0', 72};
  const std::string left{'\0', 75};
  EXPECT_TRUE(thinner.admit(up, 0.0));
  EXPECT_FALSE(thinner.admit(up, 0.01));
  EXPECT_TRUE(thinner.admit(left, 0.02));
  EXPECT_TRUE(thinner.admit(up, 0.03));
  // A key held again after a pause starts over: no repeat before half a second.
  EXPECT_TRUE(thinner.admit(up, 5.0));
  for (double t = 5.04; t < 5.49; t += 0.04) EXPECT_FALSE(thinner.admit(up, t)) << t;
  EXPECT_TRUE(thinner.admit(up, 5.5));
}

}  // namespace
