// The screen reader, measured: the words a listener hears for each key typed
// in each program as the player who plays by ear plays it (low is kind),
// the words the menu's tune adds (none), the console time from a key to its
// announcement, and the announcer's own wall time.
//
//   build/bench/reader_bench
//   counters: words_per_key, key_to_said_ms (console time: mean, max),
//   announcer_us_per_look (wall)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>

#include "app/data_files.h"
#include "console/console.h"
#include "console/cp437.h"
#include "frame/program_host.h"
#include "frontends/common/announcer.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"
#include "tests/reader_ear.h"
#include "tests/reader_player.h"

namespace {

console::ConsoleOptions optionsFor(console::Language language) {
  console::ConsoleOptions options;
  options.language = language;
  options.seed = 7;
  options.startTimeOfDay = 12 * 3600.0;
  options.locateFile = app::dataFileLocator({"", "", std::string(KAVALUNA_SOURCE_DIR) + "/data"});
  return options;
}

// One program played by ear from the menu entry `entry` ("" for TOWERS alone).
void BM_PlayedByEar(benchmark::State& state, const char* program, const char* entry, console::Language language) {
  std::size_t words = 0, keys = 0, looks = 0;
  double announcerSeconds = 0.0, latencySum = 0.0, latencyMax = 0.0;
  std::size_t latencies = 0;
  double played = 0.0;
  bool finished = true;
  for (auto _ : state) {
    reader_player::EarDevice device;
    console::Console console(device, optionsFor(language));
    reader_ear::Player player(*entry ? std::vector<std::string>{entry} : std::vector<std::string>{});
    device.listen(console, player);
    try {
      frame::ProgramHost host(console, programs::systemPrograms());
      host.run(program);
    } catch (...) {
      finished = false;
    }
    played = device.now();
    words += device.wordsHeard;
    keys += device.keysTyped;
    looks += device.looks;
    announcerSeconds += device.announcerWallSeconds;
    for (const double latency : device.keyToAnnouncement) {
      latencySum += latency;
      latencyMax = std::max(latencyMax, latency);
      ++latencies;
    }
  }
  if (!finished) state.SkipWithError("the player could not finish by ear");
  state.counters["words_per_key"] = keys ? static_cast<double>(words) / static_cast<double>(keys) : 0.0;
  state.counters["key_to_said_ms"] = latencies ? 1000.0 * latencySum / static_cast<double>(latencies) : 0.0;
  state.counters["key_to_said_max_ms"] = 1000.0 * latencyMax;
  state.counters["console_s"] = played;  // console seconds the play took
  state.counters["announcer_us_per_look"] = looks ? 1e6 * announcerSeconds / static_cast<double>(looks) : 0.0;
}

BENCHMARK_CAPTURE(BM_PlayedByEar, Menu, "KAVALUNA", "9", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, Towers, "TOWERS", "", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, Vovezu, "KAVALUNA", "1", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, VovezuRules, "KAVALUNA", "2", console::Language::Swedish)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, Skorvate, "KAVALUNA", "3", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, Eight, "KAVALUNA", "5", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, Zudor, "KAVALUNA", "7", console::Language::Swedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayedByEar, EightEnglish, "KAVALUNA", "5", console::Language::English)
    ->Unit(benchmark::kMillisecond);

// The menu left alone while its tune plays: what is said after the menu itself.
class Silent final : public reader_player::Ear {
 public:
  std::size_t announcements = 0;
  std::size_t wordsAfterFirst = 0;
  std::vector<std::string> hear(const std::vector<std::string>& lines, bool) override {
    if (!lines.empty() && announcements++ > 0)
      for (const std::string& line : lines)
        wordsAfterFirst += static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ') + 1);
    return {};
  }
};

void BM_MenuTuneSaysNothing(benchmark::State& state) {
  std::size_t words = 0;
  double listened = 0.0;
  for (auto _ : state) {
    reader_player::EarDevice device;  // gives up after its patience: minutes of the tune
    console::Console console(device, optionsFor(console::Language::Swedish));
    Silent ear;
    device.listen(console, ear);
    try {
      frame::ProgramHost host(console, programs::systemPrograms());
      host.run("KAVALUNA");
    } catch (const reader_player::CannotAct&) {
    }
    words += ear.wordsAfterFirst;
    listened = device.now();
  }
  state.counters["words_during_tune"] = static_cast<double>(words) / static_cast<double>(state.iterations());
  state.counters["listened_s"] = listened;  // console seconds of the menu heard
}
BENCHMARK(BM_MenuTuneSaysNothing)->Unit(benchmark::kMillisecond);

// The announcer alone: a whole 40-column screen of new text announced.
void BM_AnnounceWholeScreen(benchmark::State& state) {
  headless::HeadlessFrontEnd frontEnd;
  console::Console console(frontEnd.device(), optionsFor(console::Language::Swedish));
  console.setTextMode(40);
  common::Announcer announcer(console);
  double t = 0.0;
  int round = 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= 24; ++r) {
      console.locate(r, 1);
      console.print("Rad " + std::to_string(r) + " \xCD\xCD Val " + std::to_string(round) + "   N\x84sta drag", false);
    }
    ++round;
    t += 1.0;
    state.ResumeTiming();
    lines += announcer.look(t, true).size();
  }
  state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnnounceWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
