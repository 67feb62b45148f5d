// The menu's tune as a drifting audio device is given it, on console time:
// the speaker's synthesis fed buffer by buffer through the audio clock, as a
// device running fast or slow asks for them, and the samples compared with
// the sound log of the same run. Also: the comparison finds a lost note, a
// cut note and a wrong pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "frontends/common/audio_clock.h"
#include "frontends/common/speaker_synth.h"
#include "tests/harness.h"
#include "tools/sound_check/note_analysis.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 512;

std::vector<sound_check::LoggedNote> menuTuneLog(double seconds) {
  testing_harness::ScriptedRun run({.keys = "{wait " + std::to_string(seconds) + "}9"});
  run.run("KAVALUNA");
  std::vector<sound_check::LoggedNote> log;
  for (const auto& tone : run.tones()) log.push_back({tone.start, tone.frequencyHz, tone.seconds});
  return log;
}

// What a device running `drift` fast (or slow) is given, asking for buffers
// up to `jitter` seconds early or late.
std::vector<float> record(const std::vector<sound_check::LoggedNote>& log, double drift, double jitter,
                          double seconds) {
  std::vector<console::SoundEvent> events;
  for (const auto& note : log) events.push_back({note.start, note.seconds, note.seconds, note.frequencyHz, false});
  common::AudioClock clock(kRate, kFrames);
  common::SpeakerSynth synth(kRate);
  const double period = kFrames / (kRate * (1.0 + drift));
  std::vector<float> samples;
  std::uint32_t noise = 99;
  for (int k = 0; k * period < seconds; ++k) {
    noise = noise * 1664525u + 1013904223u;
    const double wobble = (static_cast<double>(noise >> 8) / (1u << 24) * 2.0 - 1.0) * jitter;
    const common::AudioClock::Block block = clock.next(k * period + wobble, kFrames);
    samples.resize(samples.size() + kFrames);
    synth.render(std::span<float>(samples.data() + samples.size() - kFrames, kFrames), block.start, block.step, events,
                 false);
  }
  return samples;
}

TEST(SoundCheck, EveryNoteOfTheMenuTuneKeepsPitchAndLengthOnADriftingDevice) {
  const auto log = menuTuneLog(14.0);
  ASSERT_GT(log.size(), 60u);
  for (const double drift : {0.0, 0.03, -0.03, 0.06}) {
    const auto samples = record(log, drift, 0.001, 14.0);
    const auto heard = sound_check::findNotes(samples, kRate, common::SpeakerSynth::kAmplitude);
    const auto faults = sound_check::compare(heard, log, 13.5, sound_check::Tolerance{});
    EXPECT_TRUE(faults.empty()) << "drift " << drift << ": " << faults.size() << " faults, first: " << faults[0];
  }
}

TEST(SoundCheck, FindsALostNoteACutNoteAndAWrongPitch) {
  const auto log = menuTuneLog(4.0);
  const auto heard = sound_check::findNotes(record(log, 0.0, 0.0, 4.0), kRate, common::SpeakerSynth::kAmplitude);
  ASSERT_TRUE(sound_check::compare(heard, log, 3.5, {}).empty());
  auto lost = log;
  lost.erase(lost.begin() + 5);
  auto cut = log;
  cut[7].seconds *= 0.9;
  auto sharp = log;
  sharp[3].frequencyHz += 10;
  for (const auto* faulty : {&lost, &cut, &sharp}) {
    const auto faulted =
        sound_check::findNotes(record(*faulty, 0.0, 0.0, 4.0), kRate, common::SpeakerSynth::kAmplitude);
    EXPECT_FALSE(sound_check::compare(faulted, log, 3.5, {}).empty());
  }
}

}  // namespace
