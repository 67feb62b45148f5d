/*
 * Builds the front end that options.frontEnd names, and lets what its builder throws reach the
 * caller. Only the default goes on past the switch, trying the window, then the terminal, then
 * giving up with advice on how to run. In a build without the window that first attempt is
 * compiled out, and the default begins at the terminal test.
 */
#include "app/front_end_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "console/errors.h"
#include "frontends/headless/headless.h"
#ifdef KAVALUNA_HAVE_WINDOW
#include "frontends/window/window_front_end.h"
#endif
#include "frontends/terminal/terminal_front_end.h"

namespace app {
namespace {

#ifdef KAVALUNA_HAVE_WINDOW
// A variable set to an empty string counts as unset. A true answer means only that a display is
// named; makeFrontEnd learns whether it opens by trying.
bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}
#endif

// Both ends must be a terminal, so redirecting either input or output makes this false.
bool terminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<console::FrontEnd> makeWindow([[maybe_unused]] const std::string& programName,
                                              [[maybe_unused]] bool muted) {
#ifdef KAVALUNA_HAVE_WINDOW
  return window::makeWindowFrontEnd(programName, muted);
#else
  throw console::ConsoleError("this build has no window front end; use --frontend=terminal or --frontend=headless");
#endif
}

std::unique_ptr<console::FrontEnd> makeTerminal(const std::string& programName, bool muted,
                                                const std::string& startNote = {}, bool reader = false) {
  // The terminal's flag has the opposite sense to the window's, hence the negation.
  return terminal::makeTerminalFrontEnd(programName, !muted, startNote, reader);
}

}  // namespace

std::unique_ptr<console::FrontEnd> makeFrontEnd(const RunOptions& options, const std::string& programName,
                                                [[maybe_unused]] const FrontEndNote& note) {
  switch (options.frontEnd) {
    case FrontEndKind::Headless:
      if (options.reader) return std::make_unique<headless::HeadlessFrontEnd>(stdout);
      return std::make_unique<headless::HeadlessFrontEnd>();
    case FrontEndKind::Window: return makeWindow(programName, options.mute);
    case FrontEndKind::Terminal: return makeTerminal(programName, options.mute, {}, options.reader);
    case FrontEndKind::Default: break;
  }
#ifdef KAVALUNA_HAVE_WINDOW
  // With --reader the window is passed over even where a display exists, and the choice falls to
  // the terminal test below.
  if (displayAvailable() && !options.reader) {
    try {
      return makeWindow(programName, options.mute);
    } catch (const console::ConsoleError& error) {
      // A DISPLAY left behind (an SSH session, a closed desktop) must not
      // keep a person at a terminal from playing.
      if (!terminalAvailable()) throw;
      // Said on stderr, where it stays once the terminal is given back, and
      // in the terminal before the game, where a person looks.
      const std::string why = std::string(error.what()) + "; playing in the terminal instead";
      if (note) note(why);
      // The reader flag can be left at false, since this branch is reached only without --reader.
      return makeTerminal(programName, options.mute, why);
    }
  }
#endif
  if (terminalAvailable()) return makeTerminal(programName, options.mute, {}, options.reader);
  throw console::ConsoleError(
      "no display and no terminal to play in: run it in a desktop session or a terminal, or script it "
      "with --frontend=headless (see --help)");
}

}  // namespace app
