// The soak's own parts: its invariant checks pass sound states and name
// broken ones, and its runner reports a frozen screen, a console error and a
// broken program, cuts long excursions, and plays the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "programs/skorvate/skorvate.h"
#include "programs/towers/towers.h"
#include "programs/vovezu/vovezu.h"
#include "tests/eight_fixture.h"
#include "tests/harness.h"
#include "tools/soak/checks.h"
#include "tools/soak/soak_run.h"

namespace {

using soak::checkCube;
using soak::checkDeck;
using soak::checkGrid;
using soak::checkLander;
using soak::checkTowers;

// Builds the sound deck that the deck test starts from, one card for each number from 1 to
// kDeckSize. Each fault below is made on a fresh copy, so only one thing is wrong at a time.
std::vector<eight::Card> fullDeck() {
  std::vector<eight::Card> deck;
  for (int n = 1; n <= eight::kDeckSize; ++n) deck.push_back(eight::cardOfNumber(n));
  return deck;
}

TEST(SoakChecks, DeckOfFiftyTwoDistinctCards) {
  EXPECT_EQ(checkDeck(fullDeck()), "");
  auto twice = fullDeck();
  // Overwriting one card keeps the count at 52, so the duplicate itself has to be noticed, not a
  // wrong deck size.
  twice[10] = twice[3];
  EXPECT_NE(checkDeck(twice).find("twice"), std::string::npos);
  auto short_ = fullDeck();
  short_.pop_back();
  EXPECT_NE(checkDeck(short_).find("51 cards"), std::string::npos);
  auto blank = fullDeck();
  blank[0] = eight::Card{};
  EXPECT_NE(checkDeck(blank).find("no such card"), std::string::npos);
}

// Works on a live game through checkProgram instead of handing a deck to checkDeck. An empty table
// counts as the state between games and passes. Once cards are laid, the same call has to find
// faults in the hands and the counters.
TEST(SoakChecks, EightGameIsCheckedFromTheDealOn) {
  eight_testing::EightTable table;
  EXPECT_EQ(soak::checkProgram(table.game()), "") << "no card on the table yet: between games";
  table.lay("2H 3H 8S", "4K 5K", "9R");
  EXPECT_EQ(soak::checkProgram(table.game()), "");
  // 2H is already among the cards laid above, so it now occurs twice.
  table.game().computerHand.cards[2] = eight_testing::card("2H");
  EXPECT_NE(soak::checkProgram(table.game()).find("2"), std::string::npos);
  // The duplicate 2H is still in place, so the bad count has to be reported in spite of it.
  table.game().takenCount = -1;
  EXPECT_NE(soak::checkProgram(table.game()).find("out of range"), std::string::npos);
}

// Starts from a sound two-piece grid and breaks one rule per case. The rules are an intact border,
// known piece values, columns filled from row 8 upward without gaps, a top that fits its column, a
// move count equal to the pieces, and sides that stay balanced.
TEST(SoakChecks, ZudorGrid) {
  soak::GridView grid = soak::emptyGrid();
  EXPECT_EQ(checkGrid(grid), "");
  // Column 4: a pyramid and a sphinx stacked from the bottom.
  grid.cells[zudor::cellIndex(8, 4)] = 1;
  grid.cells[zudor::cellIndex(7, 4)] = 2;
  // columnTop holds the next free cell, not the topmost piece: with pieces at rows 8 and 7 it
  // points to row 6. moveCount is 2 because each move places one piece.
  grid.columnTop[4] = zudor::cellIndex(6, 4);
  grid.moveCount = 2;
  EXPECT_EQ(checkGrid(grid), "");

  // breakIt damages a copy of the sound grid. expected is a fragment of the report, chosen so that
  // a different rule firing would not satisfy the case.
  struct Case {
    const char* name;
    std::function<void(soak::GridView&)> breakIt;
    const char* expected;
  };
  // The 67 in the third case is the index cellIndex(8, 4) gives. That top names an occupied cell,
  // so the piece at row 7 lies above it. The floating piece is the reverse: the top is at row 6,
  // yet row 5 is filled.
  const Case cases[] = {
      {"border overwritten", [](soak::GridView& g) { g.cells[zudor::cellIndex(9, 4)] = 0; }, "border cell"},
      {"strange piece", [](soak::GridView& g) { g.cells[zudor::cellIndex(8, 2)] = 3; }, "field cell"},
      {"top left behind", [](soak::GridView& g) { g.columnTop[4] = zudor::cellIndex(8, 4); },
       "(top 67) has a piece at row 7"},
      {"floating piece", [](soak::GridView& g) { g.cells[zudor::cellIndex(5, 4)] = 1; }, "a piece at row 5"},
      {"top off the column", [](soak::GridView& g) { g.columnTop[4] = 0; }, "top at 0"},
      {"move not counted", [](soak::GridView& g) { g.moveCount = 1; }, "after 1 moves"},
      {"one side twice ahead",
       [](soak::GridView& g) {
         // The sphinx at row 7 becomes a pyramid and another pyramid goes into column 5, which
         // makes three against none. Column 5's top and the move count are brought into line, so
         // that only the balance between the sides is wrong.
         g.cells[zudor::cellIndex(7, 4)] = 1;
         g.cells[zudor::cellIndex(8, 5)] = 1;
         g.columnTop[5] = zudor::cellIndex(7, 5);
         g.moveCount = 3;
       },
       "3 pyramids"},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps one fault from hiding the next.
    soak::GridView broken = grid;
    c.breakIt(broken);
    EXPECT_NE(checkGrid(broken).find(c.expected), std::string::npos) << c.name << ": " << checkGrid(broken);
  }
}

// The second argument counts the computer's moves, so it is compared with the noughts. Two states
// in the middle of a turn must pass as well: a cross not yet answered, and a last nought not yet
// counted.
TEST(SoakChecks, VovezuCellsAndMoveCount) {
  std::array<int, 65> cells{};
  EXPECT_EQ(checkCube(cells, 0), "");
  cells[1] = vovezu::kCross;
  EXPECT_EQ(checkCube(cells, 0), "") << "the player has moved, the computer not yet";
  cells[2] = vovezu::kNought;
  EXPECT_EQ(checkCube(cells, 1), "");
  EXPECT_EQ(checkCube(cells, 0), "") << "the nought completing a line is not counted";
  EXPECT_NE(checkCube(cells, 2).find("1 noughts after 2"), std::string::npos);
  // Two noughts now agree with a count of 2, which leaves the single cross as the only mismatch.
  cells[3] = vovezu::kNought;
  EXPECT_NE(checkCube(cells, 2).find("1 crosses against 2"), std::string::npos);
  // The value 2 replaces the second nought, so one cross, one nought and a count of 1 agree again
  // and only the cell's content is wrong.
  cells[3] = 2;
  EXPECT_NE(checkCube(cells, 1).find("cell 3 holds 2"), std::string::npos);
}

// Stacks the discs on peg 1 with the smallest, disc 1, on top. With 3 discs they stand at rows 3,
// 4 and 5. freeRow is indexed by peg from 1 and gives the row where the next disc would land: 2
// above the full stack, and 5, the bottom row, on the two empty pegs.
soak::TowerView startPosition(int discs) {
  soak::TowerView view;
  view.discs = discs;
  for (int d = 1; d <= discs; ++d) {
    view.row[static_cast<std::size_t>(d)] = 2 + d;
    view.column[static_cast<std::size_t>(d)] = 1;
  }
  view.freeRow = {0, 2, discs + 2, discs + 2};
  return view;
}

TEST(SoakChecks, TowersDiscsStackedOnePegEach) {
  EXPECT_EQ(checkTowers(soak::TowerView{}), "") << "before the first game";
  soak::TowerView view = startPosition(3);
  EXPECT_EQ(checkTowers(view), "");
  // One move: disc 1 to peg 3.
  view.row[1] = 5;
  view.column[1] = 54;
  // Peg 1 now ends with disc 2 at row 4, so its free row is 3. Peg 3 holds disc 1 at row 5, so its
  // free row is 4.
  view.freeRow = {0, 3, 5, 4};
  view.moves = 1;
  EXPECT_EQ(checkTowers(view), "");

  soak::TowerView onBigger = view;  // disc 2 onto disc 1
  onBigger.row[2] = 4;
  onBigger.column[2] = 54;
  // The free rows are adjusted to the wrong move, leaving the order of the discs as the only
  // fault. Since a larger disc belongs below a smaller one, the report gives row 5 as the place of
  // disc 2.
  onBigger.freeRow = {0, 4, 5, 3};
  EXPECT_NE(checkTowers(onBigger).find("disc 2 on peg 3 at row 4 where row 5 is its place"), std::string::npos)
      << checkTowers(onBigger);
  soak::TowerView offPeg = view;
  // Column 30 belongs to no peg; in these positions peg 1 is at column 1 and peg 3 at column 54.
  offPeg.column[3] = 30;
  EXPECT_NE(checkTowers(offPeg).find("column 30"), std::string::npos);
  soak::TowerView wrongFree = view;
  // Row 5 on peg 3 is taken by disc 1, so it cannot be the free row.
  wrongFree.freeRow[3] = 5;
  EXPECT_NE(checkTowers(wrongFree).find("peg 3"), std::string::npos);
  soak::TowerView done = view;
  // Three discs take 2^3 - 1 = 7 moves, so at 7 the whole stack must be on peg 3, while discs 2
  // and 3 are still on peg 1. A count of 8 is more than the game can have.
  done.moves = 7;
  EXPECT_NE(checkTowers(done).find("not on peg 3"), std::string::npos);
  done.moves = 8;
  EXPECT_NE(checkTowers(done).find("8 moves"), std::string::npos);
}

TEST(SoakChecks, TowersAfterARealGame) {
  testing_harness::ScriptedRun run({.keys = "4{Enter}"});
  frame::SharedBlock block;
  towers::Towers game(run.console(), block);
  // The scripted keys run out at the final choice, which ends the run by an exception. The game
  // object lives outside the call, so its finished position can still be examined.
  EXPECT_THROW(game.playGame(), console::RunEnd);  // waits at the final choice
  // Four discs need 2^4 - 1 = 15 moves.
  EXPECT_EQ(game.movesMade(), 15);
  EXPECT_EQ(soak::checkProgram(game), "");
}

// The limits themselves are allowed: 4.0 and 182.0 pass, 3.9 and 182.5 do not. NaN compares false
// with every number, so a check that only asked whether a value lies outside the limits would let
// it through.
TEST(SoakChecks, LanderInsideTheWalls) {
  EXPECT_EQ(checkLander(4.0f, 4.0f), "");
  EXPECT_EQ(checkLander(315.0f, 182.0f), "");
  EXPECT_NE(checkLander(3.9f, 50.0f), "");
  EXPECT_NE(checkLander(100.0f, 182.5f), "");
  EXPECT_NE(checkLander(std::numeric_limits<float>::quiet_NaN(), 50.0f), "");
}

TEST(SoakChecks, ScreenCursorAndColumns) {
  console::Screen screen;
  EXPECT_EQ(soak::checkScreen(screen), "");
  screen.cursorColumn = 81;
  EXPECT_NE(soak::checkScreen(screen), "");
  // Without a fresh screen the cursor at column 81 would still cause a report, and the mode would
  // not be tested.
  screen = console::Screen{};
  screen.mode = console::ScreenMode::Graphics;
  EXPECT_NE(soak::checkScreen(screen), "") << "graphics mode with 80 columns";
}

// ---- The runner, with stand-in programs ---------------------------------------

// Takes keys and shows each one.
class Echo final : public frame::Program {
 public:
  using Program::Program;
  // Has no exit of its own, so the runner must stop it when the keys are used up. The trailing
  // blanks wipe out digits of a longer number before it: 13 after 127 would otherwise read 137.
  void run() override {
    for (;;) {
      con.locate(1, 1);
      con.print(std::to_string(static_cast<unsigned char>(con.waitChar())) + "   ");
    }
  }
};

// Takes keys and never shows anything new.
class Frozen final : public frame::Program {
 public:
  using Program::Program;
  // Keeps taking keys, so input is seen to arrive while the picture stays as it was after the
  // first print.
  void run() override {
    con.print("waiting");
    for (;;) con.inkey();
  }
};

// Fails after a while.
class Failing final : public frame::Program {
 public:
  using Program::Program;
  void run() override {
    // inkey gives an empty string when no key is waiting, so only real keys are counted. After the
    // 50th the loop ends and the cursor is sent to row 99, which the console refuses.
    for (int keys = 0; keys < 50;)
      if (!con.inkey().empty()) ++keys;
    con.locate(99, 1);
  }
};

// Hands over at the first key to a program that never comes back.
class Leaving final : public frame::Program {
 public:
  using Program::Program;
  // Uses up exactly one key per start, which makes the number of sessions easy to work out. The
  // name given to chain must be one that standIns registers.
  void run() override {
    con.waitChar();
    con.chain("ECHO");
  }
};

frame::ProgramRegistry standIns() {
  frame::ProgramRegistry r;
  r.add("ECHO", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Echo>(c, b); });
  r.add("FROZEN", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Frozen>(c, b); });
  r.add("FAILING", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Failing>(c, b); });
  r.add("LEAVING", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Leaving>(c, b); });
  return r;
}

// Runs one soak with a fixed seed, so two calls with the same program and key count can be
// compared. The setup keeps only the registry's address, so the registry must live until runSoak
// returns.
soak::SoakResult soakOf(const std::string& program, std::int64_t keys, const frame::ProgramRegistry& registry) {
  soak::SoakSetup setup;
  setup.program = program;
  setup.keys = keys;
  setup.seed = 7;
  setup.registry = &registry;
  return soak::runSoak(setup);
}

TEST(SoakRun, PlaysTheProgramForItsKeys) {
  const auto registry = standIns();
  const soak::SoakResult r = soakOf("ECHO", 2000, registry);
  EXPECT_TRUE(r.passed) << r.failure;
  EXPECT_EQ(r.tallies.at("ECHO").keys, 2000);
  // Echo never leaves by itself, so one session has to cover all the keys.
  EXPECT_EQ(r.sessions, 1);
  EXPECT_GT(r.tallies.at("ECHO").consoleSeconds, 2000 * 0.1);
}

TEST(SoakRun, TheSameSeedPlaysTheSameKeys) {
  const auto registry = standIns();
  const soak::SoakResult a = soakOf("ECHO", 500, registry);
  const soak::SoakResult b = soakOf("ECHO", 500, registry);
  EXPECT_EQ(a.recentKeys, b.recentKeys);
  // Console time is compared exactly: a repeat with other gaps between its keys would end at
  // another time.
  EXPECT_EQ(a.consoleSeconds, b.consoleSeconds);
}

TEST(SoakRun, AScreenFrozenForAnHourWhileKeysArriveFails) {
  const auto registry = standIns();
  // The key budget must outlast the hour. At a little over 0.1 s per key, 100000 keys fill more
  // than 10000 s, well beyond the 3600 s limit.
  const soak::SoakResult r = soakOf("FROZEN", 100000, registry);
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.failure.find("has not changed for 3600 s"), std::string::npos) << r.failure;
  EXPECT_EQ(r.failedIn, "FROZEN");
  EXPECT_NE(r.screen.find("waiting"), std::string::npos);
  EXPECT_FALSE(r.recentKeys.empty());
}

TEST(SoakRun, AConsoleErrorFails) {
  const auto registry = standIns();
  const soak::SoakResult r = soakOf("FAILING", 1000, registry);
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.failure.find("console error: cursor row 99"), std::string::npos) << r.failure;
  // The tally stops at the key that led to the error, though 1000 were allowed.
  EXPECT_EQ(r.tallies.at("FAILING").keys, 50);
}

TEST(SoakRun, ALongExcursionIsCutAndTheProgramStartedAgain) {
  const auto registry = standIns();
  const soak::SoakResult r = soakOf("LEAVING", 20, registry);
  EXPECT_TRUE(r.passed) << r.failure;
  EXPECT_EQ(r.sessions, 20);
  EXPECT_EQ(r.tallies.at("LEAVING").starts, 20);
  // Keys typed in ECHO do not count toward LEAVING's 20. Each start spends one of those and hands
  // over, but the 20th ends the soak, leaving 19 excursions. Each of these is cut one key after
  // the allowance from excursionKeysFor.
  EXPECT_EQ(r.tallies.at("ECHO").keys, 19 * (soak::excursionKeysFor("LEAVING") + 1));
}

}  // namespace
