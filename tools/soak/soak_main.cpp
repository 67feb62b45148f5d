// soak: plays every program (or one) with a seeded stream of random keys on
// the headless console and fails on a crash, a console error, a broken
// invariant or a screen frozen while keys arrive.
//
//   soak [--program=NAME|all] [--keys=N] [--hours=H] [--seed=S]
//        [--frozen=SECONDS] [--watchdog=SECONDS] [--data=DIR] [--screen] [--quiet]
//
// --keys counts the keys typed while the program itself runs; --hours the
// console time it runs. Exit code 0 when every soak passed, 1 otherwise,
// 2 for bad options, 3 when the watchdog found the process stuck.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_catalogue.h"
#include "tools/soak/soak_run.h"

namespace {

// The catalogue's programs, in its order.
const std::vector<std::string> kAllPrograms = [] {
  // Copies the names into strings, since parse, the setup and the result hold std::string names.
  std::vector<std::string> names;
  for (const catalogue::Program& program : catalogue::kPrograms) names.emplace_back(program.name);
  return names;
}();

// What parse starts from, so an option left out keeps the value here. Zero for keys or hours means
// no limit of that kind.
struct Options {
  std::vector<std::string> programs = kAllPrograms;
  std::int64_t keys = 0;
  double hours = 0.0;
  std::uint64_t seed = 1;
  double frozenSeconds = 3600.0;
  unsigned watchdogSeconds = 300;
  bool quiet = false;
  bool showScreen = false;
  std::string dataDirectory;  // where GAMES.FIL lies; empty: beside this executable
};

// Never returns, which lets number() call it as its last statement without returning a value.
[[noreturn]] void usage(const std::string& problem) {
  std::fprintf(stderr,
               "soak: %s\nusage: soak [--program=NAME|all] [--keys=N] [--hours=H] [--seed=S] [--frozen=SECONDS] "
               "[--watchdog=SECONDS] [--data=DIR] [--screen] [--quiet]\n",
               problem.c_str());
  std::exit(2);
}

// Takes the text only if stod uses it to the end: "10k" stops after 2 of 3 characters and is
// refused. Empty text makes stod throw, so "--keys" with no value ends in usage too. The >= test
// also turns away negatives and NaN.
double number(const std::string& text, const std::string& option) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size() && value >= 0.0) return value;
  } catch (const std::exception&) {
  }
  usage("bad value for " + option + ": " + text);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    // An option without "=" gets an empty value. The test is needed because npos + 1 wraps to 0,
    // and substr(0) would hand back the whole argument as its value.
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    if (name == "--program") {
      if (value == "all") {
        o.programs = kAllPrograms;
      } else {
        bool known = false;
        for (const auto& p : kAllPrograms) known = known || p == value;
        if (!known) usage("no program " + value);
        o.programs = {value};
      }
    } else if (name == "--keys") {
      // Read as a double, so 1e6 works as a million; the cast drops a fraction.
      o.keys = static_cast<std::int64_t>(number(value, name));
    } else if (name == "--hours") {
      o.hours = number(value, name);
    } else if (name == "--seed") {
      o.seed = static_cast<std::uint64_t>(number(value, name));
    } else if (name == "--frozen") {
      o.frozenSeconds = number(value, name);
    } else if (name == "--watchdog") {
      o.watchdogSeconds = static_cast<unsigned>(number(value, name));
    } else if (name == "--data") {
      o.dataDirectory = value;
    } else if (name == "--screen") {
      o.showScreen = true;
    } else if (name == "--quiet") {
      o.quiet = true;
    } else {
      usage("unknown option " + arg);
    }
  }
  // With neither limit given the soak would have no end to reach, so it gets 100000 keys. Hours
  // alone leave keys at 0, and time is then the only limit.
  if (o.keys == 0 && o.hours == 0.0) o.keys = 100000;
  return o;
}

// Runs inside a signal handler, possibly in the middle of a printf or an allocation, so it keeps
// to write and _exit, which are allowed there. _exit skips the flushing of stdio buffers, so main
// flushes stdout itself.
void onWatchdog(int) {
  static const char text[] = "soak: no wait on the console clock for the watchdog's time: a program is stuck\n";
  // The - 1 leaves out the terminating null.
  [[maybe_unused]] const auto written = write(2, text, sizeof text - 1);
  _exit(3);
}

// Uses the error_code form, so a link that cannot be read gives the current directory instead of
// an exception.
std::string executableDirectory() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : path.parent_path().string();
}

void report(const soak::SoakResult& r, double wallSeconds, bool showScreen) {
  // A program that never got a tally reads as zeros. The two arms differ in kind, so the result is
  // a temporary copy, which the reference keeps alive to the end of the function.
  const auto& own = r.tallies.count(r.program) ? r.tallies.at(r.program) : soak::ProgramTally{};
  std::printf(
      "%-8s %s: %lld keys, %.2f console h in %s; %lld sessions; %lld keys and %.2f console h in all; "
      "%lld checks; wall %.1f s\n",
      r.program.c_str(), r.passed ? "passed" : "FAILED", static_cast<long long>(own.keys), own.consoleSeconds / 3600.0,
      r.program.c_str(), static_cast<long long>(r.sessions), static_cast<long long>(r.keys), r.consoleSeconds / 3600.0,
      static_cast<long long>(r.checks), wallSeconds);
  for (const auto& [name, t] : r.tallies) {
    if (name.empty()) continue;
    std::printf("         %-8s %9lld keys %8.2f console h %7lld starts\n", name.c_str(), static_cast<long long>(t.keys),
                t.consoleSeconds / 3600.0, static_cast<long long>(t.starts));
  }
  if (r.passed) {
    if (showScreen) std::printf("  screen at the end:\n%s\n", r.screen.c_str());
    return;
  }
  std::printf("  fault: %s\n  in %s at console time %.3f s (started at %.0f s after midnight)\n", r.failure.c_str(),
              r.failedIn.c_str(), r.failedAtSeconds, r.startTimeOfDay);
  std::printf("  last strokes: %s\n  screen:\n%s\n", r.recentKeys.c_str(), r.screen.c_str());
}

}  // namespace

// Soaks the chosen programs one after another. A failed soak sets the exit code but does not stop
// the rest. They share one seed number, and runSoak mixes the program's name into it, so their key
// streams differ.
int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  // Must come before the first alarm: SIGALRM's default action would end the process without the
  // message or exit code 3.
  std::signal(SIGALRM, onWatchdog);
  int exitCode = 0;
  for (const std::string& program : options.programs) {
    soak::SoakSetup setup;
    setup.program = program;
    setup.seed = options.seed;
    setup.keys = options.keys;
    setup.consoleHours = options.hours;
    setup.frozenScreenSeconds = options.frozenSeconds;
    setup.dataDirectory = options.dataDirectory.empty() ? executableDirectory() : options.dataDirectory;
    const auto started = std::chrono::steady_clock::now();
    auto lastNote = started;
    setup.onProgress = [&](std::int64_t keys) {
      // Each call replaces the pending alarm, so the watchdog measures real time since the last
      // progress call, not the whole run. It stands before the quiet test so that quiet runs are
      // watched too. With --watchdog=0 this sets no alarm at all.
      alarm(options.watchdogSeconds);
      const auto now = std::chrono::steady_clock::now();
      // At most one note a minute of real time, however often progress is reported.
      if (options.quiet || now - lastNote < std::chrono::seconds(60)) return;
      lastNote = now;
      std::fprintf(stderr, "soak: %s: %lld keys\n", program.c_str(), static_cast<long long>(keys));
    };
    // Said first, so that a crash can be told apart and played again.
    if (!options.quiet) {
      std::printf("== %s, seed %llu\n", program.c_str(), static_cast<unsigned long long>(options.seed));
      std::fflush(stdout);
    }
    // Covers the stretch before the first progress call, which a stuck start might never reach.
    alarm(options.watchdogSeconds);
    const soak::SoakResult result = soak::runSoak(setup);
    // Cancels the alarm, so that it cannot go off during the report or after the last soak.
    alarm(0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report(result, wall, options.showScreen);
    // Puts this report out before the next program starts, so a crash there cannot lose it.
    std::fflush(stdout);
    if (!result.passed) exitCode = 1;
  }
  return exitCode;
}
