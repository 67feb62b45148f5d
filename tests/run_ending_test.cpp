// How a run's ending becomes the session's last line, the exit code and the
// line said about it, for the command line and the page alike.
#include "frontends/common/run_ending.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/errors.h"

namespace {

using console::SessionEnding;

TEST(RunEnding, EachWayOfEndingHasItsSessionEndingExitCodeAndLine) {
  struct Case {
    std::string what;
    std::function<void()> run;
    SessionEnding ending;
    int exitCode;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"the programs ended", [] {}, SessionEnding::ProgramEnded, 0, ""},
      {"stopped from outside", [] { throw console::RunEnd{130}; }, SessionEnding::Stopped, 130, ""},
      {"a console error", [] { throw console::ConsoleError("no GAMES.FIL"); }, SessionEnding::ConsoleError, 1,
       "no GAMES.FIL"},
      {"a program handed over to outside the host", [] { throw console::ProgramChain{"TOWERS"}; },
       SessionEnding::ConsoleError, 1, "the program TOWERS cannot be started here"},
  };
  for (const Case& c : cases) {
    const common::RunEnding end = common::runToItsEnd(c.run);
    EXPECT_EQ(end.ending, c.ending) << c.what;
    EXPECT_EQ(end.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(end.failure, c.failure) << c.what;
    EXPECT_EQ(end.programsEnded(), c.ending == SessionEnding::ProgramEnded) << c.what;
  }
}

}  // namespace
