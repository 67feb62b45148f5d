// TOWERS solving 13 discs (8191 moves) in a headless scripted run.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"

namespace {

void BM_Towers13Discs(benchmark::State& state) {
  for (auto _ : state) {
    // Front end, console and host are made anew in each iteration, so every run starts from the
    // same state with its script unread; their construction is part of the measured time.
    headless::HeadlessFrontEnd frontEnd;
    console::ConsoleOptions options;
    options.script = console::parseKeyScript("13{Enter}");
    options.startTimeOfDay = 0.0;
    console::Console console(frontEnd.device(), std::move(options));
    frame::ProgramHost host(console, programs::systemPrograms());
    try {
      // A RunEnd thrown out of the run counts as an ordinary end of the iteration.
      host.run("TOWERS");
    } catch (const console::RunEnd&) {
    }
    benchmark::DoNotOptimize(console.screen().version);
  }
}
BENCHMARK(BM_Towers13Discs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
