// VOVEZU as the player meets it: the move entry, the screens, the endings
// and whole games in scripted runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/vovezu_fixture.h"

namespace {

using testing_harness::LoggedTone;
using vovezu::Ending;
using vovezu::kCross;
using vovezu::kEmpty;
using vovezu::kNought;
using vovezu_testing::GameOnBoard;

// Every cell of the cube as typed moves, board by board.
std::string allCells() {
  std::string keys;
  for (int board = 1; board <= 4; ++board)
    for (int column = 1; column <= 4; ++column)
      for (int row = 1; row <= 4; ++row) keys += std::to_string(row) + std::to_string(column) + std::to_string(board);
  return keys;
}

std::vector<int> frequencies(const std::vector<LoggedTone>& tones) {
  std::vector<int> out;
  for (const LoggedTone& tone : tones) out.push_back(tone.frequencyHz);
  return out;
}

int count(const GameOnBoard& t, int value) {
  return static_cast<int>(std::count(t.game.cells.begin() + 1, t.game.cells.end(), value));
}

// A row as UTF-8 without its trailing blanks.
std::string trimmedRow(const testing_harness::ScriptedRun& run, int row) {
  std::string text = run.row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

constexpr double kTick = 1 / 18.2;
const std::string kPrompt = "  Ditt drag [Rad+kolumn+Bricka] ";

// ---- Move entry ----

TEST(VovezuMoveEntry, ThreeDigitsNameRowColumnAndBoard) {
  for (const auto& [keys, cell] :
       std::vector<std::pair<std::string, int>>{{"111", 1}, {"444", 64}, {"123", 37}, {"412", 20}}) {
    GameOnBoard t(3, keys);
    EXPECT_EQ(t.game.readPlayerMove(), cell) << keys;
    EXPECT_EQ(t.run.row(23).substr(0, 35), kPrompt + keys);
    EXPECT_TRUE(t.run.tones().empty());
  }
}

TEST(VovezuMoveEntry, BackspaceAndCodeZeroKeysTakeBackADigit) {
  {
    // Backspace on an empty entry does nothing; after two digits one stays,
    // followed by full stops.
    GameOnBoard t(3, "{Backspace}12{Backspace}");
    EXPECT_THROW(t.game.readPlayerMove(), console::RunEnd);
    EXPECT_EQ(t.run.row(23).substr(0, 35), kPrompt + "1..");
    EXPECT_EQ(t.run.console().cursorColumn(), 34);
    EXPECT_TRUE(t.run.tones().empty());
  }
  {
    GameOnBoard t(3, "12{Backspace}34");
    EXPECT_EQ(t.game.readPlayerMove(), vovezu::cellOf(1, 3, 4));
  }
  {
    // An arrow key: its code 0 takes back the digit, its second code is a wrong key.
    GameOnBoard t(3, "1{Left}444");
    EXPECT_EQ(t.game.readPlayerMove(), 64);
    EXPECT_EQ(frequencies(t.run.tones()), (std::vector<int>{223}));
  }
}

TEST(VovezuMoveEntry, WrongKeysSoundAToneAndChangeNothing) {
  GameOnBoard t(3, "{Enter}a5{Esc}0");
  EXPECT_THROW(t.game.readPlayerMove(), console::RunEnd);
  EXPECT_EQ(t.run.row(23).substr(0, 35), kPrompt + "...");
  const std::vector<LoggedTone> tones = t.run.tones();
  ASSERT_EQ(tones.size(), 5u);
  for (const LoggedTone& tone : tones) {
    EXPECT_EQ(tone.frequencyHz, 223);
    EXPECT_NEAR(tone.seconds, 4 * kTick, 1e-3);
  }
}

TEST(VovezuMoveEntry, AnOccupiedCellIsRefusedAndTheEntryStartsAgain) {
  GameOnBoard t(3, "111222");
  t.game.cells[1] = kCross;
  EXPECT_EQ(t.game.readPlayerMove(), vovezu::cellOf(2, 2, 2));
  const std::vector<LoggedTone> tones = t.run.tones();
  EXPECT_EQ(frequencies(tones), (std::vector<int>{800, 253, 257, 260, 263, 265}));
  for (std::size_t i = 1; i < tones.size(); ++i) EXPECT_NEAR(tones[i].seconds, 0.6 * kTick, 1e-3);
  EXPECT_EQ(t.run.row(23).substr(0, 35), kPrompt + "222");
}

// ---- Endings ----

TEST(VovezuEndings, AWinRingsTheLineWithFourFanfaresInPaletteOne) {
  GameOnBoard t(3);
  t.game.gameScreen();
  t.game.winLine = 57;  // 1, 22, 43, 64
  const double start = t.run.now();
  t.game.announceEnding(Ending::PlayerWon);
  EXPECT_EQ(t.run.row(23).substr(0, 26), "Buuuu....Stryk igen.......");
  EXPECT_EQ(t.game.playerWins, 1);
  EXPECT_GE(t.run.now() - start, 5.0 - kTick);
  EXPECT_EQ(t.run.screen().palette, 1);
  const std::vector<int> fanfare = {131, 131, 131, 165, 196, 262, 196, 262, 196, 262, 196, 330};
  std::vector<int> four;
  for (int i = 0; i < 4; ++i) four.insert(four.end(), fanfare.begin(), fanfare.end());
  EXPECT_EQ(frequencies(t.run.tones()), four);
  // The ring of cell 64 (corner 196, 154) in colour 0 on the painted board.
  EXPECT_EQ(t.run.console().point(209, 158), 0);
  EXPECT_EQ(t.run.console().point(201, 158), 2);

  t.game.winLine = 1;
  t.game.announceEnding(Ending::ComputerWon);
  EXPECT_EQ(trimmedRow(t.run, 23), "Hurra ! Jag vann !!!!.....");
  EXPECT_EQ(t.game.computerWins, 1);
}

TEST(VovezuEndings, ADrawCountsAndClearsTheMessageRow) {
  GameOnBoard t(1);
  t.game.gameScreen();
  t.game.thinkingPause();
  t.game.announceEnding(Ending::Draw);
  EXPECT_EQ(t.game.draws, 1);
  EXPECT_EQ(t.run.screen().palette, 0);
  EXPECT_EQ(t.run.row(23), std::string(38, ' ') + "  ");
  t.game.showTally();
  EXPECT_EQ(t.run.row(4).substr(0, 28), " Won:  0  Losed:  0  Tie:  1");
  // An empty name leaves the question ending in its comma and space.
  EXPECT_EQ(t.run.row(7), " Vill Du spela igen ?, " + std::string(17, ' '));
}

TEST(VovezuEndings, AnotherGameIsAskedWithJOrN) {
  GameOnBoard yes(3, "x5J");
  EXPECT_TRUE(yes.game.askPlayAgain());
  EXPECT_EQ(frequencies(yes.run.tones()), (std::vector<int>{243, 368, 243, 368}));
  GameOnBoard no(3, "{Enter}n");
  EXPECT_FALSE(no.game.askPlayAgain());
  GameOnBoard lowerJ(3, "j");
  EXPECT_TRUE(lowerJ.game.askPlayAgain());
  GameOnBoard upperN(3, "N");
  EXPECT_FALSE(upperN.game.askPlayAgain());
}

// ---- The full cube ----

// The drawn cube of the fixture with the player's last cell and the
// computer's last cell still empty, 31 computer moves made.
void fillCubeBut(GameOnBoard& t, int playerCell, int computerCell) {
  t.game.gameScreen();
  t.game.startGame();
  for (int cell = 1; cell <= 64; ++cell) t.game.cells[cell] = kNought;
  for (const int cell : vovezu_testing::kDrawnCubeCrosses) t.game.cells[cell] = kCross;
  ASSERT_EQ(t.game.cells[playerCell], kCross);
  ASSERT_EQ(t.game.cells[computerCell], kNought);
  t.game.cells[playerCell] = kEmpty;
  t.game.cells[computerCell] = kEmpty;
  t.game.computerMoves = 31;
}

TEST(VovezuFullCube, TheComputersLastCellEndsTheGameAsADraw) {
  {
    // Level 2: no line is open, the computer takes the last cell at random.
    GameOnBoard t(2, "244");
    fillCubeBut(t, 62, 2);
    EXPECT_EQ(t.game.playTurns(), Ending::Draw);
    EXPECT_TRUE(t.game.boardFull());
    EXPECT_EQ(t.game.computerMoves, 32);
  }
  {
    // Level 3: the last cell blocks the crosses on 13, 14, 15.
    GameOnBoard t(3, "311");
    fillCubeBut(t, 3, 16);
    EXPECT_EQ(t.game.playTurns(), Ending::Draw);
    EXPECT_EQ(t.game.cells[16], kNought);
    EXPECT_TRUE(t.game.boardFull());
  }
  {
    // Level 3 with every line dead: the computer declares the draw unmoved.
    GameOnBoard t(3, "244");
    fillCubeBut(t, 62, 2);
    EXPECT_EQ(t.game.playTurns(), Ending::Draw);
    EXPECT_EQ(t.game.cells[2], kEmpty);
    EXPECT_EQ(t.game.computerMoves, 31);
    // The thinking text stands for "Oavjort......." to be written over.
    EXPECT_EQ(t.run.row(23).substr(0, 24), " hmmmmmmm...............");
  }
}

TEST(VovezuTurns, LevelOneEndsAfterTheNinthComputerMove) {
  GameOnBoard t(1, "113");
  t.game.gameScreen();
  t.game.computerMoves = 8;
  EXPECT_EQ(t.game.playTurns(), Ending::Draw);
  EXPECT_EQ(t.game.computerMoves, 9);
  EXPECT_EQ(count(t, kNought), 1);
}

// ---- The welcome screen ----

TEST(VovezuWelcome, IntroductionAsksTheNameAndTheVariantWhenNoLevelIsSet) {
  GameOnBoard t(0, "Eva{Enter}3{Enter}2");
  t.game.welcomeScreen();
  EXPECT_EQ(t.block.menuChoice, 3);
  EXPECT_EQ(t.game.playerName, "Eva");
  EXPECT_EQ(frequencies(t.run.tones()), (std::vector<int>{243, 243}));
  const std::string text = t.run.screenText();
  EXPECT_NE(text.find("     Välkommen till  3 - D I M E N S I O N E L L T    L U F F A R S C H A C K"),
            std::string::npos);
  EXPECT_NE(text.find("     Mitt namn är Commodore [applåder] och jag är Din motståndare"), std::string::npos);
  EXPECT_NE(text.find("     Vad heter Du ? Eva"), std::string::npos);
  EXPECT_EQ(trimmedRow(t.run, 19), "     Det finns två spelvarianter enligt nedan:");
  EXPECT_EQ(trimmedRow(t.run, 20), "     [1] Nybörjare");
  EXPECT_EQ(trimmedRow(t.run, 21), "     [2] Proffs");
  // The closing "!" has no value left: the row ends in "] " and no "!".
  EXPECT_EQ(trimmedRow(t.run, 22), "     Välj variant,Eva, [1 eller 2]");
  EXPECT_EQ(t.run.console().cursorRow(), 22);
  // The credits at the foot: 10 characters yellow on cyan, 16 yellow on blue.
  const console::Screen& screen = t.run.screen();
  EXPECT_EQ(screen.cell(24, 5).attr, console::makeAttr(14, 3));
  EXPECT_EQ(screen.cell(24, 14).attr, console::makeAttr(14, 3));
  EXPECT_EQ(screen.cell(24, 15).attr, console::makeAttr(14, 1));
  EXPECT_EQ(screen.cell(24, 30).attr, console::makeAttr(14, 1));
  EXPECT_EQ(screen.cell(24, 31).attr, console::makeAttr(14, 3));
  EXPECT_EQ(screen.cell(3, 22).attr, console::makeAttr(1, 3));
  EXPECT_EQ(screen.cell(5, 20).attr, console::makeAttr(1, 3));  // "Commodore"
  EXPECT_EQ(screen.cell(5, 6).attr, console::makeAttr(4, 3));
}

TEST(VovezuWelcome, ALevelFromTheMenuIsNotAskedAndTheSecondGameSkipsTheIntroduction) {
  GameOnBoard t(1, "{Enter}1");
  t.game.welcomeScreen();
  EXPECT_EQ(t.block.menuChoice, 1);
  EXPECT_EQ(t.game.playerName, "");
  for (const int row : {19, 20, 21, 22}) EXPECT_EQ(t.run.row(row), std::string(80, ' ')) << row;
  // The "1" typed after the name was left for the next key read.
  EXPECT_EQ(t.run.console().inkey(), "1");

  t.game.welcomeScreen();
  EXPECT_EQ(trimmedRow(t.run, 3), "     Välkommen till  3 - D I M E N S I O N E L L T    L U F F A R S C H A C K");
  for (const int row : {5, 7}) EXPECT_EQ(t.run.row(row), std::string(80, ' ')) << row;
}

// ---- The title ----

TEST(VovezuTitle, LogoLettersAreRaisedInColoursOneAndTwo) {
  GameOnBoard t(1);
  t.game.titlePicture();
  console::Console& con = t.run.console();
  // The six fills: faces in colour 1, sides and tops in colour 2.
  EXPECT_EQ(con.point(110, 100), 2);
  EXPECT_EQ(con.point(100, 110), 1);
  EXPECT_EQ(con.point(150, 99), 1);
  EXPECT_EQ(con.point(150, 82), 2);
  EXPECT_EQ(con.point(187, 82), 1);
  EXPECT_EQ(con.point(230, 70), 2);
  // The logo keeps within x 70-242 and y 51-129; the board lies above it.
  int left = 320, right = -1, top = 200, bottom = -1;
  for (int y = 45; y < 170; ++y)
    for (int x = 0; x < 320; ++x)
      if (con.point(x, y) == 1 || (y > 40 && con.point(x, y) == 2)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_EQ(left, 70);
  EXPECT_EQ(right, 242);
  EXPECT_EQ(top, 51);
  EXPECT_EQ(bottom, 129);
  EXPECT_EQ(t.run.row(22).substr(0, 35), "     3 - Dimensionellt Luffarschack");
}

TEST(VovezuTitle, TheAnimationRunsAtThePaceOfItsTunesAndEndsOnAClearScreen) {
  GameOnBoard t(1);
  t.game.title();
  console::Screen& screen = t.run.console().screen();
  EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(), [](int p) { return p == 0; }));
  const std::vector<LoggedTone> tones = t.run.tones();
  ASSERT_FALSE(tones.empty());
  // Tune 1 opens on C and closes on F of octave 2; the last queue holds
  // tune 1 again, so the animation ended while tunes were still queued.
  EXPECT_EQ(tones.front().frequencyHz, 131);
  EXPECT_EQ(tones.back().frequencyHz, 175);
  EXPECT_GT(t.run.now(), 10.0);
  EXPECT_LT(t.run.now(), tones.back().start);
}

// ---- Whole games ----

TEST(VovezuGame, LevelOneGameIsDrawnAfterTheComputersNinthMove) {
  GameOnBoard t(1, "Anna{Enter}{Enter}112212312111" + allCells());
  EXPECT_THROW(t.game.run(), console::RunEnd);  // waits at the question for another game
  EXPECT_EQ(t.game.draws, 1);
  EXPECT_EQ(t.game.computerMoves, 9);
  EXPECT_EQ(count(t, kNought), 9);
  EXPECT_EQ(t.run.row(4).substr(0, 28), " Won:  0  Losed:  0  Tie:  1");
  EXPECT_EQ(t.run.row(7).substr(0, 27), " Vill Du spela igen ?, Anna");
  EXPECT_EQ(t.run.screen().palette, 0);
}

TEST(VovezuGame, LevelThreeBlocksOnAnyBoardAndWinsWithItsOwnLine) {
  // The player's three on board 2 (17, 18, 19) is made while the computer
  // still opens at random; the first scan finds it and it is blocked.
  GameOnBoard t(3, "Anna{Enter}{Enter}112212312111" + allCells());
  EXPECT_THROW(t.game.run(), console::RunEnd);
  EXPECT_EQ(t.game.cells[20], kNought);
  EXPECT_EQ(t.game.computerWins, 1);
  for (const int cell : vovezu::winningLine(t.game.winLine)) EXPECT_EQ(t.game.cells[cell], kNought);
  EXPECT_EQ(t.run.row(4).substr(0, 28), " Won:  0  Losed:  1  Tie:  0");
  EXPECT_EQ(t.run.screen().palette, 1);
}

TEST(VovezuGame, VariantOneThenALineMadeInTheOpeningWinsAndAnotherGameFollows) {
  // Level 2 from the variant question; the scan waits for three computer
  // moves, so the three crosses on line 1 are not blocked.
  GameOnBoard t(0, "Bo{Enter}1{Enter}111211311411J");
  EXPECT_THROW(t.game.run(), console::RunEnd);  // waits at the next game's start
  EXPECT_EQ(t.block.menuChoice, 2);
  EXPECT_EQ(t.game.playerWins, 1);
  EXPECT_EQ(t.game.winLine, 1);
  // The next game's welcome screen: no introduction, the start prompt.
  EXPECT_EQ(t.run.screen().mode, console::ScreenMode::Text);
  for (const int row : {5, 7, 22}) EXPECT_EQ(t.run.row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(trimmedRow(t.run, 24), std::string(18, ' ') + "Tryck [ENTER] för att starta");
}

TEST(VovezuGame, FromTheMenuToTheFarewell) {
  testing_harness::RunSetup setup;
  setup.keys = "Anna{Enter}{Enter}112212312111" + allCells() + "n";
  testing_harness::ScriptedRun run(setup);
  EXPECT_EQ(run.run("VOVEZU", testing_harness::throughMenu(1)), 0);
  EXPECT_TRUE(run.programEnded());
  EXPECT_EQ(run.lastProgram(), "VOVEZU");
  EXPECT_EQ(run.console().columns(), 80);
  EXPECT_EQ(trimmedRow(run, 9), "Det har varit roligt att spela mot Dig Anna");
  EXPECT_EQ(trimmedRow(run, 11), "På återseende !");
}

TEST(VovezuGame, StartedByItselfShowsTheLaunchGuard) {
  testing_harness::RunSetup setup;
  setup.keys = "1";
  testing_harness::ScriptedRun run(setup);
  EXPECT_EQ(run.run("VOVEZU"), 0);
  EXPECT_TRUE(run.programEnded());
  EXPECT_EQ(run.screen().cell(1, 1).attr, console::makeAttr(14, 1));
  EXPECT_EQ(run.screenText().find("Välkommen"), std::string::npos);
}

}  // namespace
