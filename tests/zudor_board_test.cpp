// ZUDOR's board model and its computer player: the bordered grid, landing
// pieces, the four test and the ratings the computer chooses by.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "programs/zudor/board.h"
#include "programs/zudor/computer_player.h"
#include "programs/zudor/zudor.h"
#include "tests/harness.h"

namespace {

using zudor::Board;
using zudor::cellIndex;

// Drops pieces in order: (column, side) pairs.
void play(Board& board, const std::vector<std::pair<int, int>>& moves) {
  for (const auto& [column, side] : moves) board.land(column, side);
}

TEST(ZudorBoard, FieldCellsLieInsideABorderThatSurroundsEveryOne) {
  const Board board;
  std::set<int> field;
  for (int first = 11; first <= 65; first += 9)
    for (int index = first; index < first + 7; ++index) field.insert(index);
  ASSERT_EQ(field.size(), 49U);
  for (int index = 1; index < zudor::kGridCells; ++index)
    EXPECT_EQ(board.at(index), field.count(index) ? zudor::kEmpty : zudor::kBorder) << "index " << index;
  EXPECT_EQ(cellIndex(2, 2), 11);
  EXPECT_EQ(cellIndex(8, 8), 71);
  EXPECT_EQ(zudor::rowOf(71), 8);
  EXPECT_EQ(zudor::columnOf(71), 8);
  EXPECT_EQ(zudor::columnOf(cellIndex(5, 3)), 3);
  EXPECT_EQ(board.directionSteps(), (std::array<int, 4>{1, 8, 9, 10}));
  // Every step from a field cell, either way, meets the border or the field.
  for (const int cell : field)
    for (const int step : board.directionSteps())
      for (const int next : {cell + step, cell - step}) {
        ASSERT_GE(next, 1);
        ASSERT_LT(next, zudor::kGridCells);
      }
}

TEST(ZudorBoard, ColumnTopRisesByARowPerPieceUntilTheColumnIsFull) {
  Board board;
  for (int column = 2; column <= 8; ++column) EXPECT_EQ(board.columnTop(column), column + 63);
  for (int piece = 0; piece < 7; ++piece) {
    EXPECT_FALSE(board.columnFull(4));
    EXPECT_EQ(board.land(4, 1 + piece % 2), cellIndex(8 - piece, 4));
  }
  EXPECT_EQ(board.columnTop(4), 4);
  EXPECT_TRUE(board.columnFull(4));
  EXPECT_EQ(board.at(cellIndex(2, 4)), 1);
  board.reset();
  EXPECT_EQ(board.columnTop(4), 67);
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(board.at(cellIndex(row, 4)), zudor::kEmpty);
  EXPECT_EQ(board.at(cellIndex(1, 4)), zudor::kBorder);
}

struct FourCase {
  const char* name;
  std::vector<std::pair<int, int>> before;  // (column, side) dropped first
  int lastColumn;                           // side 1 drops here last
  bool wins;
};

TEST(ZudorBoard, FourTestLooksAlongAllFourLines) {
  const std::vector<FourCase> cases = {
      {"row joined at its gap", {{2, 1}, {3, 1}, {5, 1}}, 4, true},
      {"row from its end", {{3, 1}, {4, 1}, {5, 1}}, 6, true},
      {"row of five", {{2, 1}, {3, 1}, {5, 1}, {6, 1}}, 4, true},
      {"column", {{7, 1}, {7, 1}, {7, 1}}, 7, true},
      {"diagonal rising to the right",
       {{2, 1}, {3, 2}, {3, 1}, {4, 2}, {4, 2}, {4, 1}, {5, 2}, {5, 2}, {5, 2}},
       5,
       true},
      {"diagonal rising to the left",
       {{8, 1}, {7, 2}, {7, 1}, {6, 2}, {6, 2}, {6, 1}, {5, 2}, {5, 2}, {5, 2}},
       5,
       true},
      {"three only", {{2, 1}, {3, 1}}, 4, false},
      {"other side between", {{2, 1}, {3, 1}, {4, 2}, {6, 1}}, 5, false},
      {"other side on top of a column", {{3, 1}, {3, 1}, {3, 2}, {3, 1}, {3, 1}}, 3, false},
      // Row 7, columns 7 and 8, then row 8, columns 2 and 3: neighbours only
      // in a grid without its border.
      {"frame between", {{7, 2}, {8, 2}, {7, 1}, {8, 1}, {2, 1}}, 3, false},
  };
  for (const FourCase& c : cases) {
    Board board;
    play(board, c.before);
    const int cell = board.land(c.lastColumn, 1);
    EXPECT_EQ(board.makesFour(cell, 1), c.wins) << c.name;
  }
}

TEST(ZudorBoard, OwnChancesWeighOnePointMoreThanTheOpponents) {
  const Board board;
  EXPECT_EQ(zudor::evaluateCell(board, cellIndex(8, 5), 1), 0);
  EXPECT_EQ(zudor::evaluateCell(board, cellIndex(8, 5), 2), -1);
  EXPECT_EQ(zudor::evaluateCell(board, cellIndex(8, 2), 2), -2);
}

// ---- The computer's ratings ---------------------------------------------

// The rating the computer uses for a column: the larger of its own and its
// opponent's.
int columnRating(const Board& board, int column) {
  const int cell = board.columnTop(column);
  return std::max(zudor::evaluateCell(board, cell, 1), zudor::evaluateCell(board, cell, 2));
}

struct RatingCase {
  const char* name;
  std::vector<std::pair<int, int>> position;
  std::map<int, int> ratings;  // column -> rating
  std::set<int> choices;       // columns the computer may take
};

class ZudorComputer : public ::testing::Test {
 protected:
  ZudorComputer() {
    run.console().setGraphicsMode();
    run.console().graphicsColor(1, 1);
    zudor.buildImages();
    zudor.sideToMove = 1;
  }
  // Nothing above the field but what the flicker would leave behind.
  bool markerRowClear() {
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < console::kGraphicsWidth; ++x)
        if (run.screen().pixel(x, y) != 0) return false;
    return true;
  }

  static testing_harness::RunSetup withCapsLock() {
    testing_harness::RunSetup setup;
    setup.capsLock = true;
    return setup;
  }

  testing_harness::ScriptedRun run{withCapsLock()};
  frame::SharedBlock block = testing_harness::throughMenu(7);
  zudor::Zudor zudor{run.console(), block};
};

TEST_F(ZudorComputer, RatesAndChoosesOnTheExamplePositions) {
  const std::vector<RatingCase> cases = {
      {"empty board", {}, {{2, -1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, -1}}, {3, 4, 5, 6, 7}},
      {"answer to an opening in column 5", {{5, 2}}, {{3, 0}, {4, 1}, {5, 2}, {6, 1}, {7, 0}}, {5}},
      {"blocks before it wins", {{2, 1}, {7, 2}, {3, 1}, {7, 2}, {4, 1}, {7, 2}}, {{5, 999}, {7, 1001}}, {7}},
      {"five in a row rated as four",
       {{3, 1}, {4, 1}, {6, 1}, {7, 1}, {3, 2}, {4, 2}, {6, 2}, {7, 2}},
       {{5, 1000 + 81 - 1}},
       {5}},
  };
  for (const RatingCase& c : cases) {
    zudor.board.reset();
    play(zudor.board, c.position);
    for (const auto& [column, rating] : c.ratings) EXPECT_EQ(columnRating(zudor.board, column), rating) << c.name;
    for (int seed = 1; seed <= 20; ++seed) {
      run.console().randomize(seed);
      zudor.chooseComputerColumn();
      EXPECT_TRUE(c.choices.count(zudor.chosenColumn)) << c.name << ": chose " << zudor.chosenColumn;
    }
    EXPECT_TRUE(markerRowClear()) << c.name;
  }
}

TEST_F(ZudorComputer, FullColumnsAreNeitherRatedNorChosen) {
  // Columns 3 to 7 full without a four; only 2 and 8 are left.
  for (const int column : {3, 5, 7, 4, 6})
    for (int piece = 0; piece < 7; ++piece) zudor.board.land(column, 1 + (piece + column / 2) % 2);
  for (int seed = 1; seed <= 20; ++seed) {
    run.console().randomize(seed);
    zudor.chooseComputerColumn();
    EXPECT_TRUE(zudor.chosenColumn == 2 || zudor.chosenColumn == 8) << zudor.chosenColumn;
  }
  // One random number a column that is not full: two here.
  run.console().randomize(5);
  zudor.chooseComputerColumn();
  const float next = run.console().rnd();
  run.console().randomize(5);
  run.console().rnd();
  run.console().rnd();
  EXPECT_EQ(next, run.console().rnd());
  EXPECT_TRUE(markerRowClear());
}

TEST_F(ZudorComputer, TiesFavourTheLaterColumnsByHalves) {
  // Empty board: columns 3-7 tie at 0. Each later one replaces the earlier
  // choice with probability 1/2: 7 gets 1/2, 6 1/4, 5 1/8, 4 and 3 1/16 each.
  run.console().randomize(1989);
  constexpr int kChoices = 16000;
  std::map<int, int> counts;
  for (int i = 0; i < kChoices; ++i) {
    zudor.chooseComputerColumn();
    ++counts[zudor.chosenColumn];
  }
  const std::map<int, double> expected = {{3, 1.0 / 16}, {4, 1.0 / 16}, {5, 1.0 / 8}, {6, 1.0 / 4}, {7, 1.0 / 2}};
  EXPECT_EQ(counts.count(2) + counts.count(8), 0U);
  for (const auto& [column, share] : expected)
    EXPECT_NEAR(counts[column] / double(kChoices), share, 0.015) << "column " << column;
}

}  // namespace
