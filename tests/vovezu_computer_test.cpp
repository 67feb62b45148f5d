// VOVEZU's computer player: completing, blocking, weighing, random moves, the
// draw it declares, and the timed waits.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/vovezu_fixture.h"

namespace {

using vovezu::ScanResult;
using vovezu_testing::GameOnBoard;

struct Position {
  const char* name;
  int level;
  std::vector<int> crosses;
  std::vector<int> noughts;
  int expectedCell;
  std::vector<std::pair<int, int>> weights;  // (cell, weight) after the choice
};

// Each position is scanned as a turn does it, with the computer past its
// opening moves; then the computer picks its cell.
TEST(VovezuComputer, ChoosesByBlockingAndWeighing) {
  const std::vector<Position> positions = {
      // Player threes on lines 1 and 15: the higher one is blocked.
      {"blocks the highest-numbered three", 3, {1, 2, 3, 17, 21, 25}, {40, 50, 60}, 29, {}},
      // Line 2 is not weighed at level 2, but the scan sees its three.
      {"level 2 blocks a three on an unweighed line", 2, {5, 6, 7}, {}, 8, {}},
      // One cross: every other cell of its seven lines weighs 1; ties go to the lowest cell.
      {"single cross, lowest of the ties", 3, {1}, {}, 2, {{2, 1}, {22, 1}, {64, 1}, {63, 0}}},
      // Two player pairs through cell 64 add up to 8 against 4 for a single pair.
      {"two pairs outweigh one", 3, {62, 63, 32, 48}, {}, 64, {{64, 8}, {61, 4}, {16, 4}}},
      // Player pair 4, computer pair 2, single cross or nought 1, summed per cell.
      {"weights 4, 2 and 1 summed", 3, {17, 18}, {49, 50}, 19, {{19, 5}, {20, 4}, {51, 2}, {52, 3}}},
      // Level 2 weighs lines 1, 5, 9, ...: the pair on line 2 counts for nothing.
      {"level 2 weighs every fourth line", 2, {5, 6}, {}, 1, {{1, 2}, {7, 0}, {8, 0}}},
      {"level 3 weighs all lines", 3, {5, 6}, {}, 7, {{1, 2}, {7, 4}, {8, 4}}},
  };
  for (const Position& p : positions) {
    GameOnBoard t(p.level);
    t.game.startGame();
    for (const int cell : p.crosses) t.game.cells[cell] = vovezu::kCross;
    for (const int cell : p.noughts) t.game.cells[cell] = vovezu::kNought;
    t.game.computerMoves = 5;
    t.scan();
    ASSERT_EQ(t.game.scanResult, ScanResult::Nothing) << p.name;
    EXPECT_EQ(t.game.pickComputerCell(), p.expectedCell) << p.name;
    for (const auto& [cell, weight] : p.weights)
      EXPECT_EQ(t.game.cellWeights[cell], weight) << p.name << " cell " << cell;
  }
}

TEST(VovezuComputer, CompletesItsOwnThreeBeforeBlocking) {
  GameOnBoard t(3);
  t.place({17, 18, 19}, {1, 2, 3});
  t.scan();
  ASSERT_EQ(t.game.scanResult, ScanResult::ComputerThree);
  EXPECT_EQ(t.game.winLine, 1);
  EXPECT_EQ(t.game.playerThreeLine, 11);
  t.game.completeComputerLine(t.game.winLine);
  EXPECT_EQ(t.game.cells[4], vovezu::kNought);
  EXPECT_EQ(t.game.cells[20], vovezu::kEmpty);
  EXPECT_EQ(t.game.computerMoves, 3);
}

TEST(VovezuComputer, LevelOneDeclaresADrawWhenBoardOneIsDead) {
  // Every line of board 1 holds a cross and a nought; board 2 is open.
  GameOnBoard t(1);
  t.place({1, 6, 8, 10, 11, 14, 17}, {2, 4, 7, 9, 13, 16});
  t.scan();
  EXPECT_EQ(t.game.pickComputerCell(), 0);
  // The same position at level 3 still has open lines on the other boards.
  t.block.menuChoice = 3;
  t.scan();
  EXPECT_NE(t.game.pickComputerCell(), 0);
}

// The drawn cube with some cells left empty.
void fillDrawnCubeBut(GameOnBoard& t, std::set<int> empty) {
  t.game.startGame();
  for (int cell = 1; cell <= 64; ++cell) t.game.cells[cell] = vovezu::kNought;
  for (const int cell : vovezu_testing::kDrawnCubeCrosses) t.game.cells[cell] = vovezu::kCross;
  for (const int cell : empty) t.game.cells[cell] = vovezu::kEmpty;
  t.game.computerMoves = 31;
}

TEST(VovezuComputer, NoOpenLineDrawsAtLevelThreeAndMovesAtRandomAtLevelTwo) {
  // Cell 2 lies on no line whose other three cells are crosses: every line is dead.
  GameOnBoard three(3);
  fillDrawnCubeBut(three, {2});
  three.scan();
  EXPECT_EQ(three.game.pickComputerCell(), 0);

  GameOnBoard two(2);
  fillDrawnCubeBut(two, {2});
  two.scan();
  EXPECT_EQ(two.game.pickComputerCell(), 2);
}

TEST(VovezuComputer, OpeningMovesAreRandomEvenWithAThreeToBlock) {
  // Level 1, second computer move: random although line 1 holds three crosses.
  GameOnBoard t(1);
  t.place({1, 2, 3}, {20});
  t.scan();
  ASSERT_EQ(t.game.playerThreeLine, 1);
  std::set<int> picked;
  bool offBoardOne = false;
  for (int i = 0; i < 40; ++i) {
    const int cell = t.game.pickComputerCell();
    ASSERT_GE(cell, 1);
    ASSERT_LE(cell, 64);
    EXPECT_EQ(t.game.cells[cell], vovezu::kEmpty);
    picked.insert(cell);
    offBoardOne = offBoardOne || cell > 16;
  }
  EXPECT_GT(picked.size(), 1u);
  EXPECT_TRUE(offBoardOne);
  // The next move blocks.
  t.game.computerMoves = 2;
  EXPECT_EQ(t.game.pickComputerCell(), 4);
}

TEST(VovezuComputer, RandomMovesTakeOnlyEmptyCells) {
  // Levels 2 and 3 open with random moves; here only cells 7 and 50 are free.
  for (const int level : {2, 3}) {
    GameOnBoard t(level);
    fillDrawnCubeBut(t, {7, 50});
    for (const int moves : {0, 2}) {
      t.game.computerMoves = moves;
      std::set<int> picked;
      for (int i = 0; i < 30; ++i) picked.insert(t.game.pickComputerCell());
      EXPECT_EQ(picked, (std::set<int>{7, 50})) << level << " " << moves;
    }
  }
}

TEST(VovezuComputer, PlacingANoughtMarksTheCellAndClearsTheMessageRow) {
  GameOnBoard t(3);
  t.game.gameScreen();
  t.game.thinkingPause();
  EXPECT_EQ(t.run.row(23).substr(0, 24), " hmmmmmmm...............");
  t.game.placeComputerMark(1);
  EXPECT_EQ(t.game.cells[1], vovezu::kNought);
  EXPECT_EQ(t.run.row(23), std::string(40, ' '));
  // Cell 1's nought: an ellipse around (165, 14) left in colour 0 on the
  // painted cell, under palette 0.
  console::Console& con = t.run.console();
  EXPECT_EQ(con.screen().palette, 0);
  EXPECT_EQ(con.point(173, 14), 0);
  EXPECT_EQ(con.point(157, 14), 0);
  EXPECT_EQ(con.point(165, 14), 2);
}

TEST(VovezuWait, ThinkingPauseTakesThreeAndAHalfSecondsAndLeavesKeysAlone) {
  GameOnBoard t(3);
  t.game.gameScreen();
  t.run.console().keyboard().press("1");
  const double start = t.run.now();
  t.game.thinkingPause();
  const double elapsed = t.run.now() - start;
  EXPECT_GE(elapsed, 3.5);
  EXPECT_LT(elapsed, 3.5 + 2 / 18.2);
  EXPECT_EQ(t.run.console().inkey(), "1");
}

TEST(VovezuWait, EndsAfterTheWantedTimeAlsoAcrossMidnight) {
  constexpr double kDay = console::Console::kSecondsPerDay;
  for (const double timeOfDay : {12 * 3600.0, kDay - 2.0, kDay - 0.01}) {
    GameOnBoard t(3, "", timeOfDay);
    const double start = t.run.now();
    t.game.waitSeconds(5);
    const double elapsed = t.run.now() - start;
    EXPECT_GE(elapsed, 5.0 - 1 / 18.2) << timeOfDay;
    EXPECT_LT(elapsed, 5.0 + 2 / 18.2) << timeOfDay;
  }
}

}  // namespace
