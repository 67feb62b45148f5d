// How a run of the programs ended: what the session's last line says, the
// exit code, and the line to say about it.
#pragma once

#include <functional>
#include <string>

#include "console/session_device.h"

namespace common {

struct RunEnding {
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  int exitCode = 0;
  std::string failure;  // a console error's line; empty when there was none

  bool programsEnded() const { return ending == console::SessionEnding::ProgramEnded; }
};

// Runs `run` (the programs, from the first) and tells how it ended: the
// programs ended (exit code 0); the run was stopped from outside
// (console::RunEnd, with its exit code); or a console error ended it
// (exit code 1), a program that cannot be started here among them.
RunEnding runToItsEnd(const std::function<void()>& run);

}  // namespace common
