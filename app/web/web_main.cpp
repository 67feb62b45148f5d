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
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_front_end.h"
#include "frontends/web/web_query.h"
#include "programs/registry.h"

namespace {

struct PageRun {
  std::string program = "KAVALUNA";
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
      throw console::ConsoleError(std::string("keys: tangenterna går inte att skriva — the keys cannot be typed (") +
                                  error.what() + ")");
    }
  } catch (const console::ConsoleError& error) {
    // The page starts as if the address had said nothing.
    page.showError(std::string("Adressen — the address: ") + error.what());
    run = PageRun{};
  }
  return run;
}

// Runs the package once, recording it when `recorder` is given; a console
// error is shown on the page.
void runOnce(web::WebFrontEnd& page, const std::string& program, console::ConsoleOptions options,
             console::SessionRecorder* recorder) {
  console::SessionStart start;
  start.program = program;
  start.seed = options.seed;
  start.timeOfDay = *options.startTimeOfDay;
  start.language = options.language;
  std::unique_ptr<console::SessionDevice> session;
  if (recorder) session = std::make_unique<console::SessionDevice>(page, *recorder);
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
    session->finish(end.ending);
    page.offerRecording([recorder] { return recorder->text(); });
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

// Plays the recording the page was given (in web::kWatchPath), `speed` times
// as fast, as --replay plays it; a key stops it. Its last screen stays.
void watchOnce(web::WebFrontEnd& page, double speed) {
  console::Session session;
  try {
    session = console::parseSession(console::readRegularFile(web::kWatchPath, console::kLargestSessionFile));
  } catch (const console::ConsoleError& error) {
    page.showError(std::string("Inspelningen kan inte spelas — the recording cannot be played: ") + error.what());
    return;
  }
  console::ConsoleOptions options;
  const std::string program = session.start.program;
  options.startTimeOfDay = session.start.timeOfDay;
  options.seed = session.start.seed;
  options.language = session.start.language;
  options.script = std::move(session.typed);
  page.startClockAt(session.start.startTime);
  console::SessionDevice device(page, std::move(session), speed, true);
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
  page.showWatching(false);
  const std::string mismatch = device.finish(end.ending, firstUntypedLine(console));
  if (!mismatch.empty())
    page.showError("Uppspelningen stämmer inte längre med inspelningen — the replay no longer matches its recording: " +
                   mismatch);
  if (!end.failure.empty()) page.showError(program + ": " + end.failure);
  page.waitForRestart();
  page.detach();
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
  PageRun run = readAddress(page);
  for (bool first = true;; first = false) {
    if (!first) page.clearMessages();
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
    std::string program = first ? run.program : std::string("KAVALUNA");
    if (std::optional<std::string> asked = page.takeStart()) program = web::knownProgram(*asked).value_or(program);
    runOnce(page, program, std::move(options), recorder.get());
  }
}
