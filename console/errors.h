// The ways a program's run can stop short of its own end.
#pragma once

#include <stdexcept>
#include <string>

namespace console {

// A service failed (missing file, unknown program, malformed music or drawing
// string...): one clear line for stderr, and the run ends with a non-zero code.
class ConsoleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Control flow, not failures: deliberately not std::exception, so that no
// catch of errors inside a program can swallow them.

// The running program ends and `name` starts in its place.
struct ProgramChain {
  std::string name;
};

// The running program ends, back to the operating system.
struct ProgramEnd {};

// The run ends from outside the program: a scripted run that has used up its
// keys, a closed window, Ctrl+C in a terminal.
struct RunEnd {
  int exitCode = 0;
};

}  // namespace console
