#include "app/runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/front_end_choice.h"
#include "app/run_options.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "console/session_device.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "programs/registry.h"
#include "render/renderer.h"

namespace app {
namespace {

// A number as a person writes it: 2, 0.5, 12.3.
std::string speedText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string out = text;
  if (out.size() > 2 && out.ends_with(".0")) out.resize(out.size() - 2);
  return out;
}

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

// A recorded session from a file; throws ConsoleError naming the file and line.
console::Session readSession(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw console::ConsoleError("--replay: cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return console::parseSession(text.str());
  } catch (const console::ConsoleError& error) {
    throw console::ConsoleError("--replay: " + path + ", " + error.what());
  }
}

// The line of the first replayed key the console has not typed, 0 when none.
int firstUntypedLine(const console::Console& console) {
  for (const console::ScriptItem& item : console.scriptLeft())
    if (item.line > 0) return item.line;
  return 0;
}

// How a run on the console ended, said once the front end is gone.
struct RunOutcome {
  int exitCode = 0;
  std::string failure;
  std::string stopNote;  // a replay a key stopped
};

// The console on `device`, shown by `frontEnd`, running `program` to its end.
RunOutcome playOn(console::Device& device, console::ConsoleOptions consoleOptions, console::FrontEnd& frontEnd,
                  console::SessionDevice* sessionDevice, const console::SessionStart& recordedStart,
                  const RunOptions& options, const std::string& program, const char* programName) {
  RunOutcome outcome;
  console::Console console(device, std::move(consoleOptions));
  if (!options.soundLogPath.empty()) console.speaker().enableLog();
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  bool programsEnded = false;
  try {
    frontEnd.attach(console);
    if (sessionDevice) sessionDevice->begin(console.keyboard(), recordedStart);
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(program);
    programsEnded = true;
  } catch (const console::RunEnd& end) {
    outcome.exitCode = end.exitCode;
    ending = console::SessionEnding::Stopped;
    if (sessionDevice && sessionDevice->stoppedByKey())
      outcome.stopNote = "replay stopped at " + speedText(sessionDevice->now()) + " s";
  } catch (const console::ConsoleError& error) {
    outcome.failure = error.what();
    outcome.exitCode = 1;
    ending = console::SessionEnding::ConsoleError;
  } catch (const console::ProgramChain& chain) {
    outcome.failure = "the program " + chain.name + " cannot be started here";
    outcome.exitCode = 1;
    ending = console::SessionEnding::ConsoleError;
  }
  if (sessionDevice) {
    const std::string mismatch = sessionDevice->finish(ending, firstUntypedLine(console));
    if (!mismatch.empty()) {
      if (!outcome.failure.empty()) std::cerr << programName << ": " << outcome.failure << "\n";
      outcome.failure = "the replay no longer matches its recording: " + options.replayPath + " " + mismatch;
      outcome.exitCode = console::kReplayMismatchExitCode;
    }
  }
  try {
    writeOutputs(options, console);
  } catch (const console::ConsoleError& error) {
    if (outcome.failure.empty()) outcome.failure = error.what();
    outcome.exitCode = 1;
  }
  if (programsEnded && outcome.failure.empty()) frontEnd.programsEnded();
  frontEnd.detach();
  return outcome;
}

}  // namespace

int runSystem(const char* programName, int argc, char** argv) {
  RunOptions options;
  console::ConsoleOptions consoleOptions;
  std::optional<console::Session> session;
  std::unique_ptr<console::SessionRecorder> recorder;
  std::string program = programName;
  try {
    options = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << usageText(programName);
      return 0;
    }
    consoleOptions.script = console::parseKeyScript(options.keys);
    if (!options.replayPath.empty()) session = readSession(options.replayPath);
    if (!options.recordPath.empty()) recorder = std::make_unique<console::SessionRecorder>(options.recordPath);
  } catch (const console::ConsoleError& error) {
    std::cerr << programName << ": " << error.what() << "\n";
    return 2;
  }
  consoleOptions.idleSeconds = options.idleSeconds;
  consoleOptions.startTimeOfDay = options.timeOfDay ? *options.timeOfDay : localTimeOfDay();
  consoleOptions.seed = options.seed;
  consoleOptions.capsLock = options.capsLock;
  std::string gamesFile = options.gamesFile;
  if (session) {
    // The recording decides the run; a label file given here replaces its own.
    const console::SessionStart& start = session->start;
    program = start.program;
    consoleOptions.startTimeOfDay = start.timeOfDay;
    consoleOptions.seed = start.seed;
    if (gamesFile.empty()) gamesFile = start.gamesFile;
    for (const console::SessionEvent& event : session->events)
      if (event.kind == console::SessionEvent::Kind::Typed) consoleOptions.script.push_back(event.item);
  }
  consoleOptions.locateFile = dataFileLocator(hostDataPlaces(gamesFile));

  std::unique_ptr<console::FrontEnd> frontEnd;
  try {
    frontEnd =
        makeFrontEnd(options, [&](const std::string& line) { std::cerr << programName << ": " << line << "\n"; });
  } catch (const console::ConsoleError& error) {
    std::cerr << programName << ": " << error.what() << "\n";
    return 2;
  }

  std::unique_ptr<console::SessionDevice> sessionDevice;
  console::SessionStart recordedStart;
  if (recorder) {
    sessionDevice = std::make_unique<console::SessionDevice>(frontEnd->device(), *recorder);
    recordedStart.program = program;
    recordedStart.seed = consoleOptions.seed;
    recordedStart.timeOfDay = *consoleOptions.startTimeOfDay;
    recordedStart.gamesFile = gamesFile;
  } else if (session) {
    // A device that ends when its script is done is the headless one: no wall time.
    const bool realTime = !frontEnd->device().endsWhenScriptIsDone();
    sessionDevice = std::make_unique<console::SessionDevice>(frontEnd->device(), std::move(*session),
                                                             options.replaySpeed, realTime);
    frontEnd->setRunNote("uppspelning ×" + speedText(options.replaySpeed));
  }
  console::Device& device = sessionDevice ? static_cast<console::Device&>(*sessionDevice) : frontEnd->device();

  const RunOutcome outcome = playOn(device, std::move(consoleOptions), *frontEnd, sessionDevice.get(), recordedStart,
                                    options, program, programName);
  sessionDevice.reset();
  frontEnd.reset();  // gives the window or terminal back before anything is said
  if (!outcome.failure.empty()) std::cerr << programName << ": " << outcome.failure << "\n";
  if (!outcome.stopNote.empty() && outcome.failure.empty())
    std::cerr << programName << ": " << outcome.stopNote << "\n";
  return outcome.exitCode;
}

}  // namespace app
