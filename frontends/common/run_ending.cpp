/*
 * Turns the exceptions that end a run into a RunEnding; a run that simply returns keeps the
 * defaults, and exceptions of other types pass on to the caller.
 */
#include "frontends/common/run_ending.h"

#include "console/errors.h"
#include "console/quoted.h"

namespace common {

RunEnding runToItsEnd(const std::function<void()>& run) {
  RunEnding end;
  try {
    run();
  } catch (const console::RunEnd& stop) {
    end.ending = console::SessionEnding::Stopped;
    end.exitCode = stop.exitCode;
  } catch (const console::ConsoleError& error) {
    end.ending = console::SessionEnding::ConsoleError;
    end.exitCode = 1;
    end.failure = error.what();
  } catch (const console::ProgramChain& chain) {
    // A request for another program is not followed here but reported as an error.
    end.ending = console::SessionEnding::ConsoleError;
    end.exitCode = 1;
    end.failure = "the program " + console::quoted(chain.name) + " cannot be started here";
  }
  return end;
}

}  // namespace common
