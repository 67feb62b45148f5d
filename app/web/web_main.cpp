// The package in a web page: the address's options, then the programs one
// after another from KAVALUNA (or the program the address names); when the
// package ends, its last screen stays and a key or a click starts the menu
// again.
#include <string>
#include <utility>

#include "app/run_options.h"
#include "console/console.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "frontends/web/web_front_end.h"
#include "frontends/web/web_query.h"
#include "programs/registry.h"

namespace {

struct PageRun {
  std::string program = "KAVALUNA";
  app::RunOptions options;
  std::vector<console::ScriptItem> script;
};

PageRun readAddress(web::WebFrontEnd& page) {
  PageRun run;
  try {
    web::PageStart start = web::pageStartFromQuery(page.query());
    run.program = std::move(start.program);
    run.options = app::parseRunOptions(start.options);
    run.script = console::parseKeyScript(run.options.keys);
  } catch (const console::ConsoleError& error) {
    // The page starts as if the address had said nothing.
    page.showError(std::string("address: ") + error.what());
    run = PageRun{};
  }
  return run;
}

// Runs the package once; a console error is shown on the page.
void runOnce(web::WebFrontEnd& page, const std::string& program, console::ConsoleOptions options) {
  console::Console console(page, std::move(options));
  std::string failure;
  try {
    page.attach(console);
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(program);
  } catch (const console::RunEnd&) {
  } catch (const console::ConsoleError& error) {
    failure = error.what();
  } catch (const console::ProgramChain& chain) {
    failure = "the program " + chain.name + " cannot be started here";
  }
  if (!failure.empty()) page.showError(program + ": " + failure);
  page.waitForRestart();
  page.detach();
}

}  // namespace

int main() {
  web::WebFrontEnd page;
  PageRun run = readAddress(page);
  for (bool first = true;; first = false) {
    console::ConsoleOptions options;
    options.seed = run.options.seed;
    // The key script, the time of day and the caps are the first start's.
    if (first) {
      options.script = std::move(run.script);
      options.capsLock = run.options.capsLock;
    }
    options.startTimeOfDay = first && run.options.timeOfDay ? *run.options.timeOfDay : page.localTimeOfDay();
    runOnce(page, first ? run.program : std::string("KAVALUNA"), std::move(options));
  }
}
