// Which program a start of the one executable runs: the name it was started
// by (one of the seven links), else `kavaluna PROGRAM [options]`, else the
// menu.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct ProgramChoice {
  std::string program;   // one of the catalogue's names, in capitals
  int firstOption = 1;   // where the program's own options begin in argv
  bool version = false;  // --version among them
  std::string error;     // a word that names no program; exit 2
};

ProgramChoice chooseProgram(int argc, const char* const* argv);

// One of the catalogue's names, in capitals.
bool isProgramName(std::string_view name);

// The catalogue's names, a space between them.
std::string programNameList();

}  // namespace app
