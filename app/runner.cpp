#include "app/runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/front_end_choice.h"
#include "app/run_options.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "programs/registry.h"
#include "render/renderer.h"

namespace app {
namespace {

double localTimeOfDay() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// What a run leaves behind once it is over, whichever way it ended.
void writeOutputs(const RunOptions& options, console::Console& console) {
  if (options.dumpScreen) std::cout << console::screenText(console.screen()) << std::flush;
  if (!options.pngPath.empty()) render::writePng(render::pictureForPng(console.screen()), options.pngPath);
  if (!options.soundLogPath.empty()) {
    std::ofstream log(options.soundLogPath);
    console.speaker().writeLog(log);
    if (!log) throw console::ConsoleError("cannot write the sound log " + options.soundLogPath);
  }
}

}  // namespace

int runSystem(const char* programName, int argc, char** argv) {
  RunOptions options;
  console::ConsoleOptions consoleOptions;
  try {
    options = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << usageText(programName);
      return 0;
    }
    consoleOptions.script = console::parseKeyScript(options.keys);
  } catch (const console::ConsoleError& error) {
    std::cerr << programName << ": " << error.what() << "\n";
    return 2;
  }
  consoleOptions.idleSeconds = options.idleSeconds;
  consoleOptions.startTimeOfDay = options.timeOfDay ? *options.timeOfDay : localTimeOfDay();
  consoleOptions.seed = options.seed;
  consoleOptions.capsLock = options.capsLock;
  consoleOptions.locateFile = dataFileLocator(hostDataPlaces(options.gamesFile));

  std::unique_ptr<console::FrontEnd> frontEnd;
  try {
    frontEnd = makeFrontEnd(options);
  } catch (const console::ConsoleError& error) {
    std::cerr << programName << ": " << error.what() << "\n";
    return 2;
  }

  int exitCode = 0;
  std::string failure;
  {
    console::Console console(frontEnd->device(), std::move(consoleOptions));
    if (!options.soundLogPath.empty()) console.speaker().enableLog();
    try {
      frontEnd->attach(console);
      frame::ProgramHost host(console, programs::systemPrograms());
      host.run(programName);
    } catch (const console::RunEnd& end) {
      exitCode = end.exitCode;
    } catch (const console::ConsoleError& error) {
      failure = error.what();
      exitCode = 1;
    } catch (const console::ProgramChain& chain) {
      failure = "the program " + chain.name + " cannot be started here";
      exitCode = 1;
    }
    try {
      writeOutputs(options, console);
    } catch (const console::ConsoleError& error) {
      if (failure.empty()) failure = error.what();
      exitCode = 1;
    }
    frontEnd->detach();
  }
  frontEnd.reset();  // gives the window or terminal back before anything is said
  if (!failure.empty()) std::cerr << programName << ": " << failure << "\n";
  return exitCode;
}

}  // namespace app
