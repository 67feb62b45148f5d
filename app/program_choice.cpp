/*
 * Works out the program and where its options start, from the name the executable was started by
 * and the first argument. A start name must match the catalogue exactly, while a typed word is put
 * in capitals first. Failure is reported in choice.error instead of thrown, so the caller must
 * test that before using the rest.
 */
#include "app/program_choice.h"

#include <cctype>
#include <string_view>

#include "console/quoted.h"
#include "program_catalogue.h"

namespace app {
namespace {

std::string capitals(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

bool isProgramName(std::string_view name) { return catalogue::programNamed(name) != nullptr; }

std::string programNameList() {
  std::string list;
  for (const catalogue::Program& program : catalogue::kPrograms) {
    if (!list.empty()) list += ' ';
    list += program.name;
  }
  return list;
}

ProgramChoice chooseProgram(int argc, const char* const* argv) {
  ProgramChoice choice;
  std::string_view started = argc > 0 && argv[0] ? argv[0] : "";
  // "/usr/bin/TOWERS" is cut to "TOWERS"; a name without a slash stays whole.
  if (const auto slash = started.rfind('/'); slash != std::string_view::npos) started.remove_prefix(slash + 1);
  if (isProgramName(started)) {
    choice.program = std::string(started);
  } else if (argc > 1 && argv[1][0] != '-') {
    // kavaluna towers, as a person types it, or kavaluna TOWERS.
    const std::string named = capitals(argv[1]);
    if (!isProgramName(named)) {
      choice.error = "there is no program " + console::quoted(argv[1]) + " (" + programNameList() + ")";
      return choice;
    }
    choice.program = named;
    // argv[1] was the program's name, so its options start at argv[2].
    choice.firstOption = 2;
  } else {
    // Nothing named a program: the catalogue's first entry must stay the menu.
    choice.program = std::string(catalogue::kPrograms.front().name);
  }
  for (int i = choice.firstOption; i < argc; ++i)
    if (std::string_view(argv[i]) == "--version") choice.version = true;
  return choice;
}

}  // namespace app
