#include "tools/soak/soak_run.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>

#include "app/data_files.h"
#include "console/screen_text.h"
#include "frame/program_host.h"
#include "frame/shared_block.h"
#include "program_catalogue.h"
#include "programs/registry.h"

namespace soak {
namespace {

// One start in this many finds no launch marker and shows the guard box.
constexpr int kGuardEvery = 25;
// Sessions in a row that take neither a key nor a moment: the program cannot be played.
constexpr int kMostEmptySessions = 100;

std::uint64_t seedFor(std::uint64_t seed, const std::string& program) {
  std::uint64_t h = seed * 0x9E3779B97F4A7C15ULL + 1;
  for (const char c : program) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return h;
}

// What a start finds in the shared block: as the menu or the rules viewer
// leaves it, and now and then empty.
frame::SharedBlock startBlock(const std::string& program, Typist& typist) {
  // A program no menu digit starts is not guarded: the block means nothing to it.
  if (menuEntryOf(program) == 0 || typist.below(kGuardEvery) == 0) return {};
  // The rules viewer's several entries; a game's level as the viewer sets it.
  const std::string choices = blockChoicesOf(program);
  const std::size_t pick =
      choices.size() > 1 ? static_cast<std::size_t>(typist.below(static_cast<int>(choices.size()))) : 0;
  const std::int16_t choice = choices.empty() ? static_cast<std::int16_t>(menuEntryOf(program))
                                              : static_cast<std::int16_t>(choices[pick] - '0');
  return frame::SharedBlock{frame::kLaunchMarkerText, choice};
}

// The programs by name, each start counted by the device.
frame::ProgramRegistry countedPrograms(const frame::ProgramRegistry& base, SoakDevice& device) {
  frame::ProgramRegistry counted;
  for (const std::string& name : base.names())
    counted.add(name, [&base, &device, name](console::Console& con, frame::SharedBlock& block) {
      device.noteStart(name);
      return base.create(name, con, block);
    });
  return counted;
}

// Adds the texts `con` wrote without an English that `kept` lacks.
void keepUntranslated(const console::Console& con, std::vector<std::string>& kept) {
  for (const std::string& text : con.untranslated())
    if (std::find(kept.begin(), kept.end(), text) == kept.end()) kept.push_back(text);
}

}  // namespace

std::int64_t excursionKeysFor(const std::string& program) {
  const catalogue::Program* entry = catalogue::programNamed(program);
  return entry && entry->startsOthers ? 15 : 400;
}

SoakResult runSoak(const SoakSetup& setup) {
  SoakResult result;
  result.program = setup.program;
  Typist typist(seedFor(setup.seed, setup.program));
  DeviceLimits limits;
  limits.targetKeys = setup.keys;
  limits.targetConsoleSeconds = setup.consoleHours * 3600.0;
  limits.excursionKeys = excursionKeysFor(setup.program);
  limits.frozenScreenSeconds = setup.frozenScreenSeconds;
  SoakDevice device(setup.program, typist, limits);

  // Every session is a fresh start of the program, as from the command line:
  // a new console (the locks as the person left them) on the same clock.
  console::ConsoleOptions options;
  result.startTimeOfDay = std::floor(typist.uniform(0.0, console::Console::kSecondsPerDay));
  options.startTimeOfDay = result.startTimeOfDay;
  options.capsLock = true;
  options.language = setup.language;
  options.locateFile = app::dataFileLocator({{}, {}, setup.dataDirectory});
  std::optional<console::Console> console;
  std::optional<frame::ProgramHost> host;

  const frame::ProgramRegistry counted =
      countedPrograms(setup.registry ? *setup.registry : programs::systemPrograms(), device);
  if (setup.onProgress) {
    device.onHeartbeat = [&] {
      const auto it = device.tallies().find(setup.program);
      setup.onProgress(it == device.tallies().end() ? 0 : it->second.keys);
    };
  }

  auto fail = [&](const std::string& what) {
    result.passed = false;
    result.failure = what;
    result.failedIn = host->current();
    result.failedAtSeconds = device.now();
    result.recentKeys = device.recentKeys();
    result.screen = console::screenText(console->screen());
  };

  int emptySessions = 0;
  while (result.passed && !device.budgetSpent()) {
    const std::uint8_t locks = console ? console->keyboard().lockFlags() : console::kCapsLockBit;
    host.reset();
    if (console) keepUntranslated(*console, result.untranslated);
    console.reset();
    console.emplace(device, options);
    console->keyboard().setLockFlags(locks);
    host.emplace(*console, counted);
    device.attach(*console, *host);

    const std::int64_t keysBefore = device.keysTyped();
    const double timeBefore = device.now();
    device.clearCut();
    ++result.sessions;
    try {
      host->run(setup.program, startBlock(setup.program, typist));
    } catch (const console::RunEnd&) {
      if (device.cut() == Cut::None) fail("the run ended from outside the soak");
    } catch (const SoakFault& fault) {
      fail(fault.what);
    } catch (const console::ConsoleError& error) {
      fail(std::string("console error: ") + error.what());
    } catch (const std::exception& error) {
      fail(std::string("exception: ") + error.what());
    }
    emptySessions = device.keysTyped() == keysBefore && device.now() == timeBefore ? emptySessions + 1 : 0;
    if (result.passed && emptySessions >= kMostEmptySessions)
      fail(setup.program + " ends at once, start after start, taking no key");
  }
  if (result.passed) result.screen = console::screenText(console->screen());
  keepUntranslated(*console, result.untranslated);
  result.keys = device.keysTyped();
  result.checks = device.checksMade();
  result.consoleSeconds = device.now();
  result.tallies = device.tallies();
  return result;
}

}  // namespace soak
