#include "app/program_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "console/quoted.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 7> kProgramNames = {"KAVALUNA", "VELMORI",  "VOVEZU", "EIGHT",
                                                           "ZUDOR",    "SKORVATE", "TOWERS"};

std::string capitals(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

bool isProgramName(std::string_view name) {
  return std::find(kProgramNames.begin(), kProgramNames.end(), name) != kProgramNames.end();
}

ProgramChoice chooseProgram(int argc, const char* const* argv) {
  ProgramChoice choice;
  std::string_view started = argc > 0 && argv[0] ? argv[0] : "";
  if (const auto slash = started.rfind('/'); slash != std::string_view::npos) started.remove_prefix(slash + 1);
  if (isProgramName(started)) {
    choice.program = std::string(started);
  } else if (argc > 1 && argv[1][0] != '-') {
    // kavaluna towers, as a person types it, or kavaluna TOWERS.
    const std::string named = capitals(argv[1]);
    if (!isProgramName(named)) {
      choice.error =
          "there is no program " + console::quoted(argv[1]) + " (KAVALUNA VELMORI VOVEZU EIGHT ZUDOR SKORVATE TOWERS)";
      return choice;
    }
    choice.program = named;
    choice.firstOption = 2;
  } else {
    choice.program = "KAVALUNA";
  }
  for (int i = choice.firstOption; i < argc; ++i)
    if (std::string_view(argv[i]) == "--version") choice.version = true;
  return choice;
}

}  // namespace app
