// A terminal's own repeats of a held key thinned to the PC's pace: cases as
// the arrival times of one key, and how many reach the program.
#include "frontends/common/repeat_thinner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The keys a PC's keyboard gives for a key held `seconds`: the press, the
// first repeat after half a second, then 10.9 a second.
int pcKeys(double seconds) {
  if (seconds < 0.5) return 1;
  return 2 + static_cast<int>(std::floor((seconds - 0.5) * 10.9));
}

// Each common terminal's repeat, for holds of several lengths, with its
// repeats 10 ms early and late (the line between is busy now and then):
// the program gets the PC's keys, within 10%.
TEST(RepeatThinner, EveryCommonTerminalsRepeatGivesThePcsPace) {
  struct Terminal {
    const char* name;
    double delay;
    double rate;
  };
  const Terminal terminals[] = {
      {"xterm", 0.66, 25},     {"VTE", 0.5, 33},        {"Windows Terminal", 0.5, 33},
      {"macOS 11/s", 0.5, 11}, {"macOS 30/s", 0.5, 30}, {"macOS 30/s, short delay", 0.25, 30},
  };
  for (const Terminal& terminal : terminals) {
    for (const double seconds : {1.0, 1.5, 3.0, 6.0}) {
      for (const double jitter : {0.0, 0.01}) {
        std::vector<double> arrivals = held(terminal.delay, terminal.rate, seconds);
        // Every other repeat late by `jitter` seconds, the next one early by as much.
        for (std::size_t i = 2; i < arrivals.size(); ++i) arrivals[i] += (i % 2 ? 1.0 : -1.0) * jitter;
        const int n = admitted(arrivals);
        const int pc = pcKeys(seconds);
        const int slack = std::max(1, pc / 10);
        EXPECT_LE(std::abs(n - pc), slack)
            << terminal.name << ", held " << seconds << " s, jitter " << jitter << ": " << n << " keys, the PC " << pc;
      }
    }
  }
}

// Taps as fast as a person taps, evenly or unevenly: every one arrives.
TEST(RepeatThinner, EveryTapArrives) {
  for (const double gap : {0.07, 0.08, 0.1, 0.12, 0.14, 0.15, 0.2, 0.5, 1.0}) {
    EXPECT_EQ(admitted(evenly(10, 0.0, gap)), 10) << "taps " << gap << " s apart";
    std::vector<double> uneven{0.0};
    for (int i = 1; i < 10; ++i) uneven.push_back(uneven.back() + gap + (i % 3 - 1) * 0.005);
    EXPECT_EQ(admitted(uneven), 10) << "taps about " << gap << " s apart";
  }
  // Four taps, then the key held: the taps all count, and the hold repeats at the PC's pace.
  std::vector<double> arrivals = evenly(4, 0.0, 0.1);
  for (const double t : held(0.66, 25, 3.0)) arrivals.push_back(0.4 + t);
  EXPECT_NEAR(admitted(arrivals), 3 + pcKeys(3.0), 2);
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
