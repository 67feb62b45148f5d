// The page's speaker (speaker-synth.js and speaker-timeline.js, run under
// node with a stand-in for Web Audio that keeps the buffers the page starts)
// plays the same samples as the window's synthesis from the same timeline:
// the menu's tune and the games' effects, from the sound logs of the played
// sessions, as told and with every sound stopped now and then (what was
// made ahead is made again from the stop).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/speaker.h"
#include "frontends/common/audio_timeline.h"
#include "frontends/common/speaker_synth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kQuantum = 128;  // a block of Web Audio

std::vector<console::SoundEvent> readLog(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<console::SoundEvent> events;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string start, hz, sounding;
    if (!std::getline(fields, start, '\t') || !std::getline(fields, hz, '\t') || !std::getline(fields, sounding))
      continue;
    const double seconds = std::strtod(sounding.c_str(), nullptr);
    events.push_back({std::strtod(start.c_str(), nullptr), seconds, seconds, std::atoi(hz.c_str()), false});
  }
  return events;
}

constexpr double kLead = 0.05;  // the sound runs this far behind console time, as on the page

// As the window's audio thread makes them, block by block, each change told
// when console time (kLead ahead of the sound) reaches it: the notes at
// their starts and, every `stopEvery` seconds (0: never), a stop of every sound.
std::vector<float> windowSamples(const std::vector<console::SoundEvent>& events, int frames, double stopEvery) {
  common::AudioTimeline timeline;
  std::size_t given = 0;
  double nextStop = stopEvery > 0 ? stopEvery : INFINITY;
  common::SpeakerSynth synth(kRate);
  std::vector<float> out(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; f += kQuantum) {
    const double start = static_cast<double>(f) / kRate;
    const double now = start + kLead;
    while (given < events.size() && events[given].start <= now)
      timeline.apply({common::SoundChange::Kind::Scheduled, events[given++], 0.0});
    if (now >= nextStop) {
      timeline.apply({common::SoundChange::Kind::Stopped, {}, now});
      nextStop += stopEvery;
    }
    timeline.forgetBefore(start);
    synth.render(std::span<float>(out.data() + f, kQuantum), start, 1.0 / kRate, timeline.events(), false);
  }
  return out;
}

TEST(PageSpeaker, PlaysTheWindowsSamplesForTheTuneAndTheEffects) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no node";
  const std::filesystem::path source = KAVALUNA_SOURCE_DIR;
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("page_speaker_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  struct Case {
    const char* name;
    double stopEvery;
  };
  for (const Case& c : {Case{"menu_tour", 0.0}, Case{"eight_match", 0.0}, Case{"skorvate_record", 0.0},
                        Case{"vovezu_computer_wins", 0.0}, Case{"zudor_two_players", 0.0}, Case{"menu_tour", 0.37},
                        Case{"zudor_two_players", 0.23}}) {
    SCOPED_TRACE(std::string(c.name) + " stopped every " + std::to_string(c.stopEvery) + " s");
    const std::filesystem::path log = source / "tests/replays" / (std::string(c.name) + ".sound");
    std::vector<console::SoundEvent> events = readLog(log);
    ASSERT_FALSE(events.empty());
    // The first 12 seconds of each: the tune whole, and many effects.
    const double seconds = std::min(12.0, events.back().end() + 0.1);
    const int frames = static_cast<int>(std::ceil(seconds * kRate / kQuantum)) * kQuantum;
    const std::vector<float> expected = windowSamples(events, frames, c.stopEvery);

    const std::filesystem::path raw = work / (std::string(c.name) + ".raw");
    const std::string command = "node '" + (source / "tests/web/speaker_render.js").string() + "' '" +
                                (source / "frontends/web").string() + "' '" + log.string() + "' '" + raw.string() +
                                "' " + std::to_string(seconds) + " " + std::to_string(c.stopEvery) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> made(static_cast<std::size_t>(frames));
    in.read(reinterpret_cast<char*>(made.data()), static_cast<std::streamsize>(made.size() * sizeof(float)));
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(made.size() * sizeof(float)));

    std::size_t differing = 0, audible = 0, first = made.size();
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (std::abs(expected[i]) > 0.01f) ++audible;
      if (std::abs(made[i] - expected[i]) > 1e-6f) {
        ++differing;
        first = std::min(first, i);
      }
    }
    EXPECT_GT(audible, static_cast<std::size_t>(kRate / 10)) << "the log sounds";
    EXPECT_EQ(differing, 0u) << "first at sample " << first << " (" << static_cast<double>(first) / kRate
                             << " s): " << (first < made.size() ? made[first] : 0.0f) << " against "
                             << (first < made.size() ? expected[first] : 0.0f);
  }
  std::filesystem::remove_all(work);
}

}  // namespace
