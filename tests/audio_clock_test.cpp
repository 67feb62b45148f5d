// The audio side of the speaker: the clock that maps audio buffers to console
// time on devices whose sample clock drifts, the audio thread's own copy of
// the timeline, and the lock-free queue between the two threads.
#include "frontends/common/audio_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "frontends/common/audio_timeline.h"
#include "frontends/common/spsc_queue.h"

namespace {

using common::AudioClock;

constexpr int kRate = 48000;
constexpr int kFrames = 512;

// A device that takes `kFrames` samples a buffer at (1 + drift) times its
// nominal rate, asking for each buffer up to `jitter` seconds early or late.
// Sample n sounds at n / deviceRate seconds (plus a constant latency).
struct Device {
  double drift = 0.0;
  double jitter = 0.0;
  double rate() const { return kRate * (1.0 + drift); }
};

// The console time each buffer starts at and advances by, buffer after buffer.
struct Played {
  std::vector<AudioClock::Block> blocks;
  std::vector<double> askedAt;
};

Played play(const Device& device, double seconds, AudioClock& clock) {
  Played run;
  std::uint32_t noise = 12345;
  const double period = kFrames / device.rate();
  for (int k = 0; k * period < seconds; ++k) {
    noise = noise * 1664525u + 1013904223u;
    const double wobble = (static_cast<double>(noise >> 8) / (1u << 24) * 2.0 - 1.0) * device.jitter;
    const double now = 1.0 + k * period + wobble;
    run.askedAt.push_back(now);
    run.blocks.push_back(clock.next(now, kFrames));
  }
  return run;
}

// The sample at which console time `t` is reached, with its fraction.
double sampleAt(const Played& run, double t) {
  for (std::size_t k = 0; k < run.blocks.size(); ++k) {
    const AudioClock::Block& b = run.blocks[k];
    if (t < b.start + kFrames * b.step) return static_cast<double>(k * kFrames) + std::max(0.0, t - b.start) / b.step;
  }
  return -1.0;
}

TEST(AudioClock, FirstBufferIsADelayBehindTheConsoleAndBuffersFollowSeamlessly) {
  AudioClock clock(kRate, kFrames);
  EXPECT_NEAR(clock.delaySeconds(), static_cast<double>(kFrames) / kRate + AudioClock::kMargin, 1e-12);
  const Played run = play(Device{}, 3.0, clock);
  EXPECT_NEAR(run.blocks[0].start, run.askedAt[0] - clock.delaySeconds(), 1e-12);
  for (std::size_t k = 1; k < run.blocks.size(); ++k) {
    const AudioClock::Block& before = run.blocks[k - 1];
    EXPECT_NEAR(run.blocks[k].start, before.start + kFrames * before.step, 1e-9) << k;
    EXPECT_NEAR(run.blocks[k].step * kRate, 1.0, 1e-6) << k;
  }
}

// Notes of one tick and of twelve, with rests between, for half a minute on
// devices that run fast or slow and ask for buffers unevenly: none is lost,
// each keeps its length in the device's own time within a millisecond once
// the device's rate is known (within a few while it is being learnt), and
// the sound stays a steady delay behind the console.
TEST(AudioClock, NotesKeepTheirLengthsOnADriftingDevice) {
  const Device devices[] = {
      {0.0, 0.0},    {0.0, 0.002},   {0.03, 0.0},    {0.03, 0.002},  {-0.03, 0.002},
      {0.07, 0.001}, {-0.08, 0.002}, {0.001, 0.004}, {-0.03, 0.004},
  };
  for (const Device& device : devices) {
    SCOPED_TRACE(testing::Message() << "drift " << device.drift << ", jitter " << device.jitter);
    AudioClock clock(kRate, kFrames);
    const Played run = play(device, 32.0, clock);
    int jumps = 0;
    for (std::size_t k = 1; k < run.blocks.size(); ++k) {
      const AudioClock::Block& before = run.blocks[k - 1];
      jumps += std::abs(run.blocks[k].start - (before.start + kFrames * before.step)) > 1e-9;
      // Never ahead of what the console has decided.
      EXPECT_LE(run.blocks[k].start + kFrames * run.blocks[k].step, run.askedAt[k]) << k;
    }
    EXPECT_EQ(jumps, 0);
    // The device's rate is known well only after a second or so of requests.
    constexpr double kSettled = 2.5;
    double leastLag = 1e9, mostLag = -1e9, worstLength = 0.0, worstEarlyLength = 0.0;
    for (double start = 1.0; start < 30.0; start += 13 / 18.2) {
      for (const double seconds : {1 / 18.2, 12 / 18.2}) {
        const double from = sampleAt(run, start), to = sampleAt(run, start + seconds);
        ASSERT_GE(from, 0.0);
        ASSERT_GT(to, from);
        const double lengthError = std::abs((to - from) / device.rate() - seconds);
        (start < kSettled ? worstEarlyLength : worstLength) =
            std::max(start < kSettled ? worstEarlyLength : worstLength, lengthError);
        const double lag = from / device.rate() - start;
        leastLag = std::min(leastLag, lag);
        mostLag = std::max(mostLag, lag);
        start += seconds;
      }
    }
    EXPECT_LT(worstLength, 0.001);
    EXPECT_LT(worstEarlyLength, 0.006);
    EXPECT_LT(mostLag - leastLag, 0.030);
  }
}

TEST(AudioClock, PicksUpWhereTheConsoleIsAfterAStall) {
  AudioClock clock(kRate, kFrames);
  const double period = static_cast<double>(kFrames) / kRate;
  double now = 1.0;
  for (int i = 0; i < 300; ++i, now += period) clock.next(now, kFrames);
  now += 0.5;
  EXPECT_NEAR(clock.next(now, kFrames).start, now - clock.delaySeconds(), 1e-9);
  // A burst of requests (a device filling its queue) never reads ahead of the console.
  for (int i = 0; i < 4; ++i) {
    const AudioClock::Block block = clock.next(now, kFrames);
    EXPECT_LE(block.start + kFrames * block.step, now) << i;
  }
}

TEST(AudioTimeline, KeepsEventsInOrderCutsThemAndForgetsThePast) {
  common::AudioTimeline timeline;
  using Kind = common::SoundChange::Kind;
  for (int i = 0; i < 4; ++i)
    timeline.apply({Kind::Scheduled, console::SoundEvent{i * 1.0, 1.0, 0.875, 440 + i, true}, 0.0});
  timeline.apply({Kind::Stopped, {}, 2.5});
  const auto events = timeline.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2], (console::SoundEvent{2.0, 0.5, 0.5, 442, true}));
  timeline.forgetBefore(1.5);
  ASSERT_EQ(timeline.events().size(), 2u);
  EXPECT_EQ(timeline.events()[0].frequencyHz, 441);
  // A stalled audio thread that lets the timeline fill keeps the newest.
  for (std::size_t i = 0; i < common::AudioTimeline::kCapacity + 10; ++i)
    timeline.apply({Kind::Scheduled, console::SoundEvent{10.0 + static_cast<double>(i), 1.0, 1.0, 100, false}, 0.0});
  EXPECT_EQ(timeline.events().size(), common::AudioTimeline::kCapacity);
  EXPECT_EQ(timeline.events().back().start, 10.0 + common::AudioTimeline::kCapacity + 9);
}

TEST(SpscQueue, HandsEveryItemOverInOrderBetweenTwoThreads) {
  common::SpscQueue<std::uint64_t, 64> queue;
  std::uint64_t item = 0;
  EXPECT_FALSE(queue.pop(item));
  for (std::uint64_t i = 0; i < 64; ++i) EXPECT_TRUE(queue.push(i));
  EXPECT_FALSE(queue.push(64));  // full
  for (std::uint64_t i = 0; i < 64; ++i) {
    ASSERT_TRUE(queue.pop(item));
    EXPECT_EQ(item, i);
  }
  constexpr std::uint64_t kItems = 100000;
  std::uint64_t outOfOrder = 0;
  std::thread consumer([&] {
    std::uint64_t expected = 0, got = 0;
    while (expected < kItems)
      if (queue.pop(got)) outOfOrder += got != expected++;
  });
  for (std::uint64_t i = 0; i < kItems;)
    if (queue.push(i)) ++i;
  consumer.join();
  EXPECT_EQ(outOfOrder, 0u);
}

}  // namespace
