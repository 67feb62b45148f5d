#include "app/runner.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/front_end_choice.h"
#include "app/kept_runs.h"
#include "app/program_choice.h"
#include "app/record_target.h"
#include "app/run_options.h"
#include "app/share_link.h"
#include "console/console.h"
#include "console/output_file.h"
#include "console/quoted.h"
#include "console/regular_file.h"
#include "console/screen_text.h"
#include "console/session_device.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "frontends/common/run_ending.h"
#include "frontends/common/words.h"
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
  if (options.dumpScreen) {
    std::cout << console::screenText(console.screen()) << std::flush;
    if (!std::cout)
      throw console::ConsoleError(std::string("cannot write the screen to standard output: ") + std::strerror(errno));
  }
  if (!options.pngPath.empty()) render::writePng(render::pictureForPng(console.screen()), options.pngPath);
  if (!options.soundLogPath.empty()) {
    std::ostringstream log;
    console.speaker().writeLog(log);
    console::writeWholeFile(options.soundLogPath, log.str(), "the sound log");
  }
}

// A recorded session from a file; throws ConsoleError naming the file and line.
console::Session readSession(const std::string& path, std::string& text) {
  try {
    text = console::readRegularFile(path, console::kLargestSessionFile);
  } catch (const console::ConsoleError& error) {
    throw console::ConsoleError(std::string("--replay: ") + error.what());
  }
  console::Session session;
  try {
    session = console::parseSession(text);
  } catch (const console::ConsoleError& error) {
    throw console::ConsoleError("--replay: " + console::quoted(path) + ", " + error.what());
  }
  if (!isProgramName(session.start.program))
    throw console::ConsoleError("--replay: " + console::quoted(path) + " names the program \"" +
                                console::quoted(session.start.program) + "\", which is none of the seven");
  return session;
}

// The language of the run: --language, else the recording's, else
// KAVALUNA_LANGUAGE, else Swedish.
console::Language runLanguage(const RunOptions& options, const std::optional<console::Session>& session) {
  if (options.language) return *options.language;
  if (session) return session->start.language;
  const char* chosen = std::getenv("KAVALUNA_LANGUAGE");
  if (chosen == nullptr || *chosen == '\0') return console::Language::Swedish;
  const auto language = console::parseLocaleLanguage(chosen);
  if (!language)
    throw console::ConsoleError("KAVALUNA_LANGUAGE: \"" + console::quoted(chosen) +
                                "\" is not sv or en (a locale's name such as sv_SE.UTF-8 or en_GB takes its language)");
  return *language;
}

// The name the system was started by: argv[0] without its folder.
std::string startedName(const char* path) {
  const std::string name = path ? path : "";
  return name.substr(name.rfind('/') + 1);
}

// The line of the first replayed key the console has not typed, 0 when none.
int firstUntypedLine(const console::Console& console) {
  for (const console::ScriptItem& item : console.scriptLeft())
    if (item.line > 0) return item.line;
  return 0;
}

struct Outcome {
  int exitCode = 0;
  std::string failure;   // said once the front end has given the screen back
  std::string stopNote;  // a replay a key stopped
};

// Everything the command line and the files it names decide, before anything runs.
struct Plan {
  RunOptions options;
  console::ConsoleOptions console;
  std::optional<console::Session> session;
  std::unique_ptr<console::SessionRecorder> recorder;
  std::string program;
  std::string startedAs;  // the name the system was started by, for the window and the title
  std::string gamesFile;
  console::SessionStart start;       // what a recording's header says
  std::vector<double> typedTimes;    // a replay that records: its recording's "typed" times
  std::string sessionText;           // the replayed session as its file holds it
  std::optional<KeptRun> continued;  // --continue: the kept run that goes on
  bool keeps = false;                // a window or terminal run, kept to be continued
  std::string keptFolder;
};

// The recording decides the run; a label file given here replaces its own.
void takeTheRecording(Plan& plan) {
  const console::SessionStart& start = plan.session->start;
  plan.program = start.program;
  plan.console.startTimeOfDay = start.timeOfDay;
  plan.console.seed = start.seed;
  if (plan.gamesFile.empty()) plan.gamesFile = start.gamesFile;
  if (!plan.options.recordPath.empty()) {
    plan.typedTimes.reserve(plan.session->typed.size());
    for (const console::ScriptItem& item : plan.session->typed) plan.typedTimes.push_back(item.at.value_or(0.0));
  }
  plan.console.script = std::move(plan.session->typed);
}

// Throws ConsoleError for anything wrong with the options or their files.
Plan makePlan(const char* programName, int argc, char** argv) {
  Plan plan;
  plan.program = programName;
  plan.startedAs = startedName(argv[0]);
  plan.options = parseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (plan.options.help) return plan;
  const RunOptions& options = plan.options;
  // Checked whole now, read a key at a time as the run types it.
  console::checkKeyScript(options.keys);
  plan.console.scriptText = std::move(plan.options.keys);
  plan.console.idleSeconds = options.idleSeconds;
  plan.console.startTimeOfDay = options.timeOfDay ? *options.timeOfDay : localTimeOfDay();
  plan.console.seed = options.seed;
  plan.console.capsLock = options.capsLock;
  plan.gamesFile = options.gamesFile;
  if (!options.replayPath.empty()) {
    plan.session = readSession(options.replayPath, plan.sessionText);
    takeTheRecording(plan);
  }
  // A window or terminal run is kept; a replay once it is taken over.
  plan.keeps = options.frontEnd != FrontEndKind::Headless;
  if (plan.keeps || options.continueRun) plan.keptFolder = keptRunsFolder();
  // The replayed text is wanted only to take it over or to link to it.
  if (!plan.keeps && options.shareBase.empty()) std::string().swap(plan.sessionText);
  if (options.continueRun) {
    plan.continued = lastUnfinishedRun(plan.keptFolder);
    if (!plan.continued || !isProgramName(plan.continued->session.start.program))
      throw console::ConsoleError(
          "--continue: no unfinished run to continue" +
          (plan.keptFolder.empty() ? std::string() : " in \"" + console::quoted(plan.keptFolder) + "\""));
    plan.session = plan.continued->session;
    takeTheRecording(plan);
  }
  plan.console.language = runLanguage(options, plan.session);
  const DataPlaces places = hostDataPlaces(plan.gamesFile);
  plan.console.locateFile = dataFileLocator(places);
  if (!options.recordPath.empty()) {
    checkRecordTarget(options.recordPath, options.force, places, plan.gamesFile);
    plan.recorder = std::make_unique<console::SessionRecorder>(options.recordPath);
  }
  plan.start.program = plan.program;
  plan.start.seed = plan.console.seed;
  plan.start.timeOfDay = *plan.console.startTimeOfDay;
  plan.start.gamesFile = plan.gamesFile;
  plan.start.language = plan.console.language;
  return plan;
}

// A recording writes its last line and closes its file; a replay checks
// that the run ended where its recording does.
void finishSession(const Plan& plan, console::SessionDevice& sessionDevice, console::SessionEnding ending,
                   const console::Console& console, Outcome& outcome) {
  std::string mismatch;
  try {
    mismatch = sessionDevice.finish(ending, firstUntypedLine(console));
    if (plan.recorder) plan.recorder->close();
  } catch (const console::ConsoleError& error) {
    outcome = {1, error.what()};
    return;
  }
  if (plan.recorder && !plan.recorder->failure().empty()) outcome = {1, plan.recorder->failure()};
  // A run that finished leaves nothing to continue; nor does one that could
  // not catch up, or one stopped before anything was played.
  if (plan.recorder &&
      (ending != console::SessionEnding::Stopped || !mismatch.empty() || !somethingPlayed(plan.recorder->text())))
    plan.recorder->forgetKept();
  if (mismatch.empty()) return;
  if (!outcome.failure.empty()) std::cerr << plan.program << ": " << outcome.failure << "\n";
  const std::string source = plan.continued ? plan.continued->path : plan.options.replayPath;
  outcome = {console::kReplayMismatchExitCode,
             "the replay no longer matches its recording: " + console::quoted(source) + " " + mismatch};
}

// Plays the plan's program to its end on `device`; the front end is attached.
Outcome play(Plan& plan, console::FrontEnd& frontEnd, console::SessionDevice* sessionDevice,
             console::Console& console) {
  const common::RunEnding end = common::runToItsEnd([&] {
    frontEnd.attach(console);
    if (sessionDevice) sessionDevice->begin(console.keyboard(), plan.start);
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(plan.program);
  });
  Outcome outcome{end.exitCode, end.failure, {}};
  if (end.ending == console::SessionEnding::Stopped && sessionDevice && sessionDevice->stoppedByKey())
    outcome.stopNote = "replay stopped at " + speedText(sessionDevice->now()) + " s";
  if (sessionDevice) finishSession(plan, *sessionDevice, end.ending, console, outcome);
  try {
    writeOutputs(plan.options, console);
  } catch (const console::ConsoleError& error) {
    if (outcome.failure.empty()) outcome.failure = error.what();
    outcome.exitCode = 1;
  }
  if (end.programsEnded() && outcome.failure.empty()) frontEnd.programsEnded();
  return outcome;
}

// The key that takes over a replay in the window and the terminal (either
// case): T, for "ta över" and "take over" alike.
constexpr char kTakeOverKey = 't';

// Said before the front end takes the terminal, where it stays: a window or
// terminal run that starts afresh while an unfinished one is kept.
void announceUnfinishedRun(const Plan& plan, const std::function<void(const std::string&)>& say) {
  if (!plan.keeps || plan.continued || plan.session) return;
  const std::optional<KeptRun> kept = lastUnfinishedRun(plan.keptFolder);
  if (!kept) return;
  say(common::word("can_continue", plan.console.language,
                   {{"program", kept->session.start.program}, {"command", plan.startedAs}}));
}

// A window or terminal run keeps its recording as it grows; a continued run
// starts with the text of the run it continues, in a file of its own, and
// the kept file it came from goes.
void startKeeping(Plan& plan, console::FrontEnd& frontEnd) {
  if (!plan.keeps && !plan.continued) return;
  if (!plan.recorder) plan.recorder = std::make_unique<console::SessionRecorder>();
  if (plan.session && !plan.continued) return;  // a replay is kept once it is taken over
  if (plan.continued) plan.recorder->resume(plan.continued->text);
  const console::Language language = plan.console.language;
  if (plan.continued) frontEnd.setRunNote(common::word("continued", language));
  if (!plan.keeps || plan.keptFolder.empty()) return;
  const bool another = !plan.continued && lastUnfinishedRun(plan.keptFolder).has_value();
  pruneKeptRuns(plan.keptFolder, kMostKeptRuns - 1);
  if (another) frontEnd.showNote(common::word("continue_note", language));
  if (plan.recorder->keepIn(newKeptRunPath(plan.keptFolder)) && plan.continued) {
    std::error_code error;
    std::filesystem::remove(plan.continued->path, error);
  }
}

}  // namespace

int runSystem(const char* programName, int argc, char** argv) {
  const auto say = [&](const std::string& line) { std::cerr << programName << ": " << line << "\n"; };
  Plan plan;
  std::unique_ptr<console::FrontEnd> frontEnd;
  try {
    plan = makePlan(programName, argc, argv);
    if (plan.options.help) {
      std::cout << usageText(programName) << std::flush;
      if (std::cout) return 0;
      say(std::string("cannot write the help to standard output: ") + std::strerror(errno));
      return 1;
    }
    // A replay's link before it plays: the session is whole already.
    if (!plan.options.shareBase.empty() && plan.session && !plan.continued)
      std::cout << shareLink(plan.options.shareBase, plan.sessionText) << std::endl;
    announceUnfinishedRun(plan, say);
    frontEnd = makeFrontEnd(plan.options, plan.startedAs, say);
    startKeeping(plan, *frontEnd);
  } catch (const console::ConsoleError& error) {
    say(error.what());
    return 2;
  }
  std::unique_ptr<console::SessionDevice> sessionDevice;
  if (plan.continued) {
    sessionDevice =
        std::make_unique<console::SessionDevice>(frontEnd->device(), std::move(*plan.session), *plan.recorder);
  } else if (plan.session) {
    // A device that ends when its script is done is the headless one: no wall time.
    const bool realTime = !frontEnd->device().endsWhenScriptIsDone();
    sessionDevice = std::make_unique<console::SessionDevice>(frontEnd->device(), std::move(*plan.session),
                                                             plan.options.replaySpeed, realTime);
    std::string note = common::word("replay", plan.console.language) + " ×" + speedText(plan.options.replaySpeed);
    if (!plan.options.recordPath.empty()) {
      // --record writes the replay down again, line for line; such a replay
      // is not taken over.
      sessionDevice->recordAlso(*plan.recorder, std::move(plan.typedTimes));
    } else if (plan.recorder && realTime) {
      note += ", " + common::word("take_over_key", plan.console.language);
      sessionDevice->allowTakeOver(*plan.recorder, plan.sessionText, kTakeOverKey);
      sessionDevice->onHandOver([&plan, &frontEnd, takenOver = common::word("taken_over", plan.console.language)] {
        frontEnd->setRunNote(takenOver);
        if (!plan.keptFolder.empty()) plan.recorder->keepIn(newKeptRunPath(plan.keptFolder));
      });
    }
    frontEnd->setRunNote(note);
  } else if (plan.recorder) {
    sessionDevice = std::make_unique<console::SessionDevice>(frontEnd->device(), *plan.recorder);
  }
  console::Device& device = sessionDevice ? static_cast<console::Device&>(*sessionDevice) : frontEnd->device();
  Outcome outcome;
  {
    console::Console console(device, std::move(plan.console));
    if (!plan.options.soundLogPath.empty()) console.speaker().enableLog();
    outcome = play(plan, *frontEnd, sessionDevice.get(), console);
    frontEnd->detach();
  }
  sessionDevice.reset();
  frontEnd.reset();  // gives the window or terminal back before anything is said
  if (!outcome.failure.empty()) say(outcome.failure);
  if (!outcome.stopNote.empty() && outcome.failure.empty()) say(outcome.stopNote);
  // A recording's link once it is whole.
  if (!plan.options.shareBase.empty() && !plan.session && plan.recorder) {
    try {
      std::cout << shareLink(plan.options.shareBase, plan.recorder->text()) << std::endl;
    } catch (const console::ConsoleError& error) {
      say(error.what());
      if (outcome.exitCode == 0) outcome.exitCode = 1;
    }
  }
  return outcome.exitCode;
}

}  // namespace app
