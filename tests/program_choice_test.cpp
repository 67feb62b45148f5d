/*
 * Checks how app::chooseProgram picks the program to run from the command line. The name it was
 * started by decides if it is a program's own in capitals, folders aside; otherwise a first
 * argument that is not an option must name a program, in either case, and with none the menu
 * KAVALUNA runs. An unknown or empty name gives an error text instead.
 */
#include "app/program_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  std::vector<const char*> argv;
  const char* program;
  // Index in argv where the options begin: 2 when the first argument was used up as the program's
  // name, otherwise 1.
  int firstOption;
  bool version;
  bool error;
};

TEST(ProgramChoice, FromTheNameStartedByOrTheFirstArgument) {
  const Case cases[] = {
      {{"/usr/games/TOWERS", "--frontend=headless"}, "TOWERS", 1, false, false},
      {{"EIGHT", "--version"}, "EIGHT", 1, true, false},
      // A program's own name wins over a first word that looks like another.
      {{"bin/VOVEZU", "towers"}, "VOVEZU", 1, false, false},
      {{"kavaluna"}, "KAVALUNA", 1, false, false},
      {{"/usr/games/kavaluna", "--keys=9"}, "KAVALUNA", 1, false, false},
      {{"kavaluna", "towers", "--keys=1{Enter}"}, "TOWERS", 2, false, false},
      {{"kavaluna", "SKORVATE", "--version"}, "SKORVATE", 2, true, false},
      {{"kavaluna", "--version"}, "KAVALUNA", 1, true, false},
      {{"kavaluna", "tower"}, "", 1, false, true},
      {{"kavaluna", ""}, "", 1, false, true},
      // Lower-case names are the one executable's, not the programs'.
      {{"towers"}, "KAVALUNA", 1, false, false},
      {{}, "KAVALUNA", 1, false, false},
  };
  for (const Case& c : cases) {
    const auto choice = app::chooseProgram(static_cast<int>(c.argv.size()), c.argv.data());
    const std::string what = c.argv.empty() ? "(no argv)" : std::string(c.argv[0]);
    EXPECT_EQ(choice.program, c.program) << what;
    EXPECT_EQ(choice.error.empty(), !c.error) << what;
    // After an error the other two fields mean nothing, so the rows' values for them are only
    // fillers.
    if (c.error) continue;
    EXPECT_EQ(choice.firstOption, c.firstOption) << what;
    EXPECT_EQ(choice.version, c.version) << what;
  }
}

TEST(ProgramChoice, AnUnknownProgramIsNamedWithTheSevenThatExist) {
  const char* argv[] = {"kavaluna", "tetris"};
  const auto choice = app::chooseProgram(2, argv);
  EXPECT_NE(choice.error.find("tetris"), std::string::npos);
  EXPECT_NE(choice.error.find("SKORVATE"), std::string::npos);
}

}  // namespace
