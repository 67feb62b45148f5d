// The package in a web page: the address's options, then the programs one
// after another from KAVALUNA (or the program the address names); when the
// package ends, its last screen stays and a key or a click starts the menu
// again. Each run of the package is recorded as a session (the text of its
// keys, as --record writes it), which the page offers as a download.
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/run_options.h"
#include "console/console.h"
#include "console/regular_file.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "frontends/common/run_ending.h"
#include "frontends/common/words.h"
#include "frontends/web/continue_bridge.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_front_end.h"
#include "frontends/web/web_query.h"
#include "program_catalogue.h"
#include "programs/registry.h"

namespace {

struct PageRun {
  std::string program = std::string(catalogue::kPrograms.front().name);  // the menu
  app::RunOptions options;
  std::vector<console::ScriptItem> script;
  bool record = true;
};

PageRun readAddress(web::WebFrontEnd& page) {
  PageRun run;
  try {
    web::PageStart start = web::pageStartFromQuery(page.query());
    run.program = std::move(start.program);
    run.record = start.record;
    run.options = app::parseRunOptions(start.options);
    try {
      run.script = console::parseKeyScript(run.options.keys);
    } catch (const console::ConsoleError& error) {
      throw console::ConsoleError("keys: " + common::everyWord("keys_not_typed") + " (" + error.what() + ")");
    }
  } catch (const console::ConsoleError& error) {
    // The page starts as if the address had said nothing.
    page.showError(common::everyWord("the_address") + ": " + error.what());
    run = PageRun{};
  }
  return run;
}

// Runs the package once, recording it when `recorder` is given; a console
// error is shown on the page.
void runOnce(web::WebFrontEnd& page, const std::string& program, console::ConsoleOptions options,
             console::SessionRecorder* recorder, std::optional<console::Session> continued = std::nullopt) {
  console::SessionStart start;
  start.program = program;
  start.seed = options.seed;
  start.timeOfDay = *options.startTimeOfDay;
  start.language = options.language;
  std::unique_ptr<console::SessionDevice> session;
  if (recorder && continued) {
    session = std::make_unique<console::SessionDevice>(page, std::move(*continued), *recorder);
  } else if (recorder) {
    // Kept in the browser's storage at every key, to be continued after a reload.
    recorder->onWrite(web::continuing::keep);
    session = std::make_unique<console::SessionDevice>(page, *recorder);
  }
  console::Console console(session ? static_cast<console::Device&>(*session) : page, std::move(options));
  const common::RunEnding end = common::runToItsEnd([&] {
    page.attach(console);
    if (session) {
      session->begin(console.keyboard(), start);
      // A recording taken while the run goes on ends where the run has got
      // to, as a run stopped from outside.
      page.offerRecording([recorder, device = session.get()] {
        console::SessionEvent stop;
        stop.kind = console::SessionEvent::Kind::Stop;
        stop.time = device->now();
        return recorder->text() + console::sessionEventLine(stop);
      });
    }
    frame::ProgramHost host(console, programs::systemPrograms());
    page.followProgram([&host, &program] { return host.current().empty() ? program : host.current(); });
    host.run(program);
  });
  page.followProgram(nullptr);  // the host is gone
  // The recording is whole now: its last line says how the run ended.
  if (session) {
    const std::string mismatch = session->finish(end.ending);
    page.offerRecording([recorder] { return recorder->text(); });
    // A run that ended leaves nothing to continue; one stopped from outside
    // (another run asked for) stays kept.
    if (end.ending != console::SessionEnding::Stopped || !mismatch.empty()) web::continuing::forget();
    if (!mismatch.empty()) page.showError(common::everyWord("cannot_continue") + ": " + mismatch);
  }
  if (!end.failure.empty()) page.showError(program + ": " + end.failure);
  page.waitForRestart();
  page.offerRecording(nullptr);
  page.detach();
}

// The line of the first replayed key the console has not typed, 0 when none.
int firstUntypedLine(const console::Console& console) {
  for (const console::ScriptItem& item : console.scriptLeft())
    if (item.line > 0) return item.line;
  return 0;
}

// A recording decides its run: the time of day, the seed, the language and
// the keys the console typed (taken out of `session`).
console::ConsoleOptions optionsOfRecording(console::Session& session) {
  console::ConsoleOptions options;
  options.startTimeOfDay = session.start.timeOfDay;
  options.seed = session.start.seed;
  options.language = session.start.language;
  options.script = std::move(session.typed);
  return options;
}

// Plays the recording the page was given (in web::kWatchPath), `speed` times
// as fast, as --replay plays it; a key stops it. Its last screen stays.
void watchOnce(web::WebFrontEnd& page, double speed) {
  console::Session session;
  std::string watched;
  try {
    watched = console::readRegularFile(web::kWatchPath, console::kLargestSessionFile);
    session = console::parseSession(watched);
  } catch (const console::ConsoleError& error) {
    page.showError(common::everyWord("cannot_play") + ": " + error.what());
    return;
  }
  const std::string program = session.start.program;
  console::ConsoleOptions options = optionsOfRecording(session);
  page.startClockAt(session.start.startTime);
  // "Ta över / Take over": the player plays on from the moment, recorded
  // (and kept) from the recording's own text up to it.
  console::SessionRecorder recorder;
  recorder.onWrite(web::continuing::keep);
  console::SessionDevice device(page, std::move(session), speed, true);
  device.allowTakeOver(recorder, watched, 0);
  device.onHandOver([&page, &recorder] {
    page.showWatching(false);
    page.offerRecording([&recorder] { return recorder.text(); });
  });
  web::continuing::setTakeOver([&device] { device.takeOver(); });
  console::Console console(device, std::move(options));
  page.showWatching(true);
  const common::RunEnding end = common::runToItsEnd([&] {
    page.attach(console);
    device.begin(console.keyboard(), console::SessionStart{});
    frame::ProgramHost host(console, programs::systemPrograms());
    page.followProgram([&host, &program] { return host.current().empty() ? program : host.current(); });
    host.run(program);
  });
  page.followProgram(nullptr);
  web::continuing::setTakeOver(nullptr);
  page.showWatching(false);
  const std::string mismatch = device.finish(end.ending, firstUntypedLine(console));
  if (device.handedOver() && end.ending != console::SessionEnding::Stopped) web::continuing::forget();
  if (!mismatch.empty()) page.showError(common::everyWord("replay_parted") + ": " + mismatch);
  if (!end.failure.empty()) page.showError(program + ": " + end.failure);
  page.waitForRestart();
  page.offerRecording(nullptr);
  page.detach();
}

// Continues the run the page kept (in web::continuing::kContinuePath): caught
// up silently, then the player's, recorded as one run from its first key.
void continueOnce(web::WebFrontEnd& page) {
  std::string text;
  console::Session session;
  try {
    text = console::readRegularFile(web::continuing::kContinuePath, console::kLargestSessionFile);
    session = console::parseSession(text);
  } catch (const console::ConsoleError& error) {
    web::continuing::forget();
    page.showError(common::everyWord("cannot_continue") + ": " + error.what());
    return;
  }
  const std::string program = session.start.program;
  console::ConsoleOptions options = optionsOfRecording(session);
  console::SessionRecorder recorder;
  recorder.onWrite(web::continuing::keep);
  recorder.resume(text);
  runOnce(page, program, std::move(options), &recorder, std::move(session));
}

// The time of day at which console time 0 falls, in whole seconds (as a
// recording keeps it): the page's clock runs from when the page opened.
double startTimeOfDay(double timeOfDayNow, double consoleNow) {
  const double start = std::floor(timeOfDayNow - consoleNow);
  return start < 0.0 ? start + console::Console::kSecondsPerDay : start;
}

}  // namespace

int main() {
  web::WebFrontEnd page;
  web::continuing::attach(&page);
  PageRun run = readAddress(page);
  for (bool first = true;; first = false) {
    if (!first) page.clearMessages();
    page.takeNextRun();
    if (web::continuing::continueWanted()) {
      continueOnce(page);
      continue;
    }
    if (const std::optional<double> speed = page.takeWatch()) {
      watchOnce(page, *speed);
      continue;
    }
    console::ConsoleOptions options;
    options.seed = run.options.seed;
    options.language = run.options.language.value_or(console::Language::Swedish);
    // The key script, the time of day and the caps are the first start's.
    if (first) {
      options.script = std::move(run.script);
      options.capsLock = run.options.capsLock;
    }
    options.startTimeOfDay =
        first && run.options.timeOfDay ? *run.options.timeOfDay : startTimeOfDay(page.localTimeOfDay(), page.now());
    std::unique_ptr<console::SessionRecorder> recorder;
    if (run.record) recorder = std::make_unique<console::SessionRecorder>();
    // The page's own controls may ask for a program (TOWERS, or the menu again).
    std::string program = first ? run.program : std::string(catalogue::kPrograms.front().name);
    if (std::optional<std::string> asked = page.takeStart()) program = web::knownProgram(*asked).value_or(program);
    runOnce(page, program, std::move(options), recorder.get());
  }
}
