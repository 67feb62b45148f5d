// Replaying every recorded session of tests/replays/ headless, as make test
// does, inside one process: the replay's own cost without process start-up.
//   build/bench/replay_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/runner.h"

namespace {

std::vector<std::string> sessions() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVALUNA_SOURCE_DIR) + "/tests/replays"))
    if (entry.path().extension() == ".session") paths.push_back(entry.path().string());
  return paths;
}

void BM_ReplayAllSessions(benchmark::State& state) {
  // Listed before the timed loop, so that scanning the directory adds nothing to the result.
  const std::vector<std::string> paths = sessions();
  const std::string games = std::string("--games-file=") + KAVALUNA_SOURCE_DIR + "/data/GAMES.FIL";
  for (auto _ : state) {
    for (const std::string& path : paths) {
      // These strings own the characters that argv points into. The list must be complete before
      // the pointers are taken, since a growing vector moves its strings, and it must outlive the
      // call to runSystem.
      std::vector<std::string> args = {"KAVALUNA", "--frontend=headless", "--replay=" + path, games};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      // Any result but zero marks the benchmark as failed, so a replay that breaks off early does
      // not pass for a fast one.
      if (app::runSystem("KAVALUNA", static_cast<int>(argv.size()), argv.data()) != 0)
        state.SkipWithError(("the replay of " + path + " failed").c_str());
    }
  }
  state.counters["sessions"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ReplayAllSessions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
