// The speaker's stream across the device's rests: a device closed after a
// quiet stretch and opened again when a sound is scheduled plays that sound
// and what follows whole, in time order and at their lengths, however long
// the device takes to come back; and it rests only when nothing is to come.
#include "frontends/common/speaker_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using common::SoundChange;
using common::SpeakerStream;
using console::SoundEvent;

constexpr int kRate = 48000;
constexpr int kFrames = 512;
constexpr double kPeriod = static_cast<double>(kFrames) / kRate;

SoundChange scheduled(double start, double seconds, double sounding, int hz) {
  return SoundChange{SoundChange::Kind::Scheduled, SoundEvent{start, seconds, sounding, hz, false}, 0.0};
}

// A passage of notes (and rests between some) from `start`, as a program
// schedules them: each note as its time comes, the speaker being free.
std::vector<SoundEvent> passage(std::mt19937& random, double start, int notes) {
  std::vector<SoundEvent> events;
  double t = start;
  for (int i = 0; i < notes; ++i) {
    const double seconds = std::uniform_real_distribution<double>(0.03, 0.4)(random);
    const double sounding = random() % 4 == 0 ? seconds * 0.5 : seconds;
    events.push_back(SoundEvent{t, seconds, sounding, static_cast<int>(200 + random() % 1800), false});
    t += seconds;
  }
  return events;
}

// One buffer as the device played it: where in console time, and the samples.
struct Buffer {
  common::AudioClock::Block block;
  std::vector<float> samples;
};

struct Played {
  std::vector<Buffer> buffers;
  std::vector<double> restedAt;  // console time the device closed
  std::vector<double> wokeAt;    // console time it played again
};

// A device on console time, driven as the window's audio thread drives it:
// a buffer every period (a little early or late), a look every half second
// whether it may rest, closed then; opened `openSeconds` after a change is
// sent to it while it rests.
Played play(const std::vector<SoundEvent>& events, double until, double openSeconds, std::mt19937& random) {
  SpeakerStream stream(kRate, kFrames);
  Played run;
  std::size_t sent = 0;
  bool resting = false;
  double wakeAt = 0.0;
  double nextLook = 0.5;
  std::uniform_real_distribution<double> jitter(-0.002, 0.002);
  for (double now = 0.0; now < until; now += kPeriod) {
    bool came = false;
    // The program schedules each note a moment before it starts.
    while (sent < events.size() && events[sent].start <= now + kPeriod) {
      const SoundEvent& e = events[sent++];
      stream.apply(scheduled(e.start, e.seconds, e.soundingSeconds, e.frequencyHz));
      came = true;
    }
    if (resting) {
      if (came && wakeAt == 0.0) wakeAt = now + openSeconds;
      if (wakeAt == 0.0 || now < wakeAt) continue;
      resting = false;
      wakeAt = 0.0;
      stream.restart(kRate, kFrames);
      run.wokeAt.push_back(now);
    }
    Buffer buffer{{}, std::vector<float>(kFrames)};
    buffer.block = stream.fill(buffer.samples, now + jitter(random), false);
    run.buffers.push_back(std::move(buffer));
    if (now >= nextLook) {
      nextLook = now + 0.5;
      if (stream.mayRest()) {
        resting = true;
        run.restedAt.push_back(now);
      }
    }
  }
  return run;
}

TEST(SpeakerStream, APassageAfterARestIsPlayedWholeAndInTime) {
  std::mt19937 random(36);
  for (int trial = 0; trial < 120; ++trial) {
    const double quiet = std::uniform_real_distribution<double>(2.6, 6.0)(random);
    // Up to a little longer than the stream lets a late start be heard whole.
    const double openSeconds = std::uniform_real_distribution<double>(0.0, 0.09)(random);
    std::vector<SoundEvent> events = passage(random, 0.2, 1 + static_cast<int>(random() % 5));
    const double secondStart = events.back().end() + quiet;
    const double firstEnd = events.back().end();
    const std::vector<SoundEvent> second = passage(random, secondStart, 1 + static_cast<int>(random() % 8));
    events.insert(events.end(), second.begin(), second.end());
    const double secondEnd = second.back().end();
    const Played run = play(events, secondEnd + 1.0, openSeconds, random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", open after " + std::to_string(openSeconds) + " s");

    // It rested in the quiet stretch, no sooner than two seconds into it,
    // and never while the second passage played or was to come.
    ASSERT_FALSE(run.restedAt.empty());
    ASSERT_FALSE(run.wokeAt.empty());
    EXPECT_GE(run.restedAt.front(), firstEnd + SpeakerStream::kRestAfterSeconds);
    EXPECT_LE(run.restedAt.front(), secondStart);
    for (double at : run.restedAt) EXPECT_FALSE(at > secondStart && at < secondEnd) << at;

    // From the first buffer after waking to the passage's end: buffers
    // follow one another without a gap or an overlap, at the nominal rate
    // to a fraction of a percent (every note keeps its length), and the
    // first begins no later than the passage.
    // The first buffer after the rest is where the buffers' times jump.
    std::size_t woke = 0;
    for (std::size_t k = 1; k < run.buffers.size(); ++k) {
      const auto& before = run.buffers[k - 1].block;
      if (std::abs(before.start + kFrames * before.step - run.buffers[k].block.start) > 1e-9) woke = k;
    }
    ASSERT_GT(woke, 0u);
    ASSERT_LT(woke, run.buffers.size());
    EXPECT_LE(run.buffers[woke].block.start, secondStart + 1e-9);
    for (std::size_t k = woke; k < run.buffers.size(); ++k) {
      const auto& b = run.buffers[k].block;
      EXPECT_NEAR(b.step * kRate, 1.0, 0.003);
      if (b.start > secondEnd) break;
    }
    // Each note sounds: the samples in its middle are not silent.
    for (const SoundEvent& e : second) {
      const double middle = e.start + e.soundingSeconds / 2;
      bool heard = false;
      for (std::size_t k = woke; k < run.buffers.size() && !heard; ++k) {
        const auto& b = run.buffers[k].block;
        if (middle < b.start || middle >= b.start + kFrames * b.step) continue;
        const std::size_t i = static_cast<std::size_t>((middle - b.start) / b.step);
        float peak = 0.0f;
        for (std::size_t j = i > 40 ? i - 40 : 0; j < std::min<std::size_t>(kFrames, i + 40); ++j)
          peak = std::max(peak, std::abs(run.buffers[k].samples[j]));
        heard = peak > 0.05f;
      }
      EXPECT_TRUE(heard) << "the note at " << e.start << " (" << e.frequencyHz << " Hz)";
    }
  }
}

TEST(SpeakerStream, RestsOnlyAfterTheQuietStretchWithNothingToCome) {
  struct Case {
    const char* what;
    std::vector<SoundChange> changes;
    double now;  // the last buffer is asked for here
    bool mayRest;
  };
  const std::vector<Case> cases = {
      {"nothing ever sounded, the first moments", {}, 1.0, false},
      {"nothing ever sounded, long after the first buffer", {}, 4.0, true},
      {"a tone ended under two seconds ago", {scheduled(0.5, 1.0, 1.0, 440)}, 3.3, false},
      {"a tone ended over two seconds ago", {scheduled(0.5, 1.0, 1.0, 440)}, 3.7, true},
      {"the rest after a tone counts as sound", {scheduled(0.5, 1.0, 0.1, 440)}, 3.3, false},
      {"a tone is scheduled far ahead", {scheduled(0.0, 0.1, 0.1, 440), scheduled(9.0, 0.1, 0.1, 440)}, 5.0, false},
      {"the tone ahead was cut before it began",
       {scheduled(0.0, 0.1, 0.1, 440), scheduled(9.0, 0.1, 0.1, 440), SoundChange{SoundChange::Kind::Stopped, {}, 0.1}},
       5.0,
       true},
  };
  for (const Case& c : cases) {
    SpeakerStream stream(kRate, kFrames);
    std::vector<float> samples(kFrames);
    stream.fill(samples, 0.05, false);
    for (const SoundChange& change : c.changes) stream.apply(change);
    for (double now = 0.05 + kPeriod; now <= c.now; now += kPeriod) stream.fill(samples, now, false);
    EXPECT_EQ(stream.mayRest(), c.mayRest) << c.what;
  }
}

}  // namespace
