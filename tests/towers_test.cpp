/*
 * Plays the TOWERS program from scripted keys and checks what it leaves behind: the screen's text
 * and colours, the tones, the cursor and whether it ended. Each test builds its own run with all
 * its keys, calls run, and only then reads the results. Rows come back as UTF-8, so they are
 * turned into code page 437 where an offset must equal a column. The midnight case calls the
 * timing function directly, with no run.
 */
#include "programs/towers/towers.h"

#include <gtest/gtest.h>

#include "tests/harness.h"

namespace {

using testing_harness::RunSetup;
using testing_harness::ScriptedRun;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A row as code page 437, one byte a column.
std::string cells(const ScriptedRun& run, int row) { return console::toCp437(run.row(row)); }

TEST(Towers, OneDiscMovesOnceToTheThirdPeg) {
  ScriptedRun run({.keys = "1{Enter}"});
  run.run("TOWERS");
  EXPECT_EQ(run.row(3), std::string(53, ' ') + std::string(12, ' ') + "█" + std::string(14, ' '));
  EXPECT_EQ(trimmed(cells(run, 1)).substr(65), " Antal     1");
  EXPECT_EQ(trimmed(run.row(2)), " Stopptid :    0 sek      Klart efter    1 förflyttningar");
  // The base lies right under the largest disc: row 4 for one disc, row 16 for thirteen.
  EXPECT_EQ(cells(run, 4), std::string(80, '\xb0'));
  EXPECT_EQ(run.screen().cell(3, 67).attr, console::makeAttr(2, 0));
  EXPECT_EQ(run.screen().cell(2, 27).attr, console::makeAttr(15, 4));
}

TEST(Towers, ThirteenDiscsTake8191MovesAndEndOnTheThirdPeg) {
  ScriptedRun run({.keys = "13{Enter}"});
  run.run("TOWERS");
  EXPECT_NE(run.row(2).find("Klart efter 8191 förflyttningar"), std::string::npos);
  EXPECT_EQ(cells(run, 1).substr(21, 41), "◘◘◘◘ Tornen i Ferdla för 13 brickor  ◘◘◘◘"_cp);
  for (int d = 1; d <= 13; ++d) {
    const std::string row = cells(run, 2 + d);
    EXPECT_EQ(row.substr(0, 53), std::string(53, ' ')) << d;  // pegs 1 and 2 are empty
    // Disc d is 2d - 1 wide, centred in a field of 26 columns: disc 1 has 12 blanks, 1 block and
    // 13 blanks; disc 13 has 25 blocks and 1 blank.
    EXPECT_EQ(row.substr(53, 26), std::string(13 - d, ' ') + std::string(2 * d - 1, '\xdb') + std::string(14 - d, ' '))
        << d;
  }
  // The largest disc fills columns 54-78 of the bottom row, in colour 14.
  EXPECT_EQ(run.screen().cell(15, 55).attr, console::makeAttr(14, 0));
  EXPECT_EQ(cells(run, 16), std::string(80, '\xb0'));
}

TEST(Towers, TheQuestionRefusesOutOfRangeCountsWithTheTuneAndWrongKeysWithTheTone) {
  // "0", "14" and "99" are refused with the tune; a third digit, a letter,
  // Enter and Backspace on an empty field with the 223 Hz tone.
  ScriptedRun run({.keys = "0{Enter}14{Enter}{Enter}{Backspace}x99{Enter}123{Backspace}{Backspace}2{Enter}"});
  run.run("TOWERS");
  int tuneNotes = 0;
  int refusals = 0;
  for (const auto& tone : run.tones()) {
    tuneNotes += tone.frequencyHz > 500;
    refusals += tone.frequencyHz == 223;
  }
  // Enter and Backspace on the empty field, "x", and the "3" after "12".
  EXPECT_EQ(refusals, 4);
  EXPECT_EQ(tuneNotes, 3 * 6);  // O4L16CECEGA three times
  EXPECT_NE(run.row(2).find("Klart efter    3"), std::string::npos);
}

TEST(Towers, ZeroStartsANewGameAndAnythingElseEnds) {
  // A lone "0" starts the second game, but "00" ends the program, so the answer is not judged by
  // its numeric value. Two discs take 3 moves.
  ScriptedRun restart({.keys = "1{Enter}0{Enter}2{Enter}00{Enter}"});
  restart.run("TOWERS");
  EXPECT_TRUE(restart.programEnded());
  EXPECT_NE(restart.row(2).find("Klart efter    3"), std::string::npos);
  EXPECT_EQ(restart.console().cursorRow(), 18);
  EXPECT_EQ(trimmed(restart.row(24)), "Val:   0 Ny omgång  >=1 Avsluta   <Efter val tryck ENTER> 00");
}

TEST(Towers, ElapsedTimeCountsAcrossMidnight) {
  EXPECT_DOUBLE_EQ(towers::elapsedSeconds(100.0, 130.5), 30.5);
  // 86390 is 10 seconds before midnight and 5 is 5 seconds after it. An end smaller than the start
  // means the clock has wrapped at 86400.
  EXPECT_DOUBLE_EQ(towers::elapsedSeconds(86390.0, 5.0), 15.0);
}

}  // namespace
