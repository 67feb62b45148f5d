// VOVEZU's cube: cell numbers, the line table, the levels and the scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/vovezu_fixture.h"

namespace {

using vovezu::Coordinates;
using vovezu::ScanResult;
using vovezu_testing::GameOnBoard;

// The number is row + 4 * (column - 1) + 16 * (board - 1): row 1, column 2, board 3 gives 1 + 4 +
// 32 = 37. Each case is also turned back into its coordinates.
TEST(VovezuCells, NumbersRunRowFirstThenColumnThenBoard) {
  struct Case {
    int row, column, board, cell;
  };
  for (const Case& c : {Case{1, 1, 1, 1}, Case{4, 4, 4, 64}, Case{1, 2, 3, 37}, Case{4, 1, 2, 20}, Case{2, 1, 1, 2},
                        Case{1, 2, 1, 5}, Case{1, 1, 2, 17}}) {
    EXPECT_EQ(vovezu::cellOf(c.row, c.column, c.board), c.cell) << c.row << c.column << c.board;
    // The parentheses around Coordinates{...} are needed: the preprocessor would take the commas
    // inside the braces as separators between macro arguments.
    EXPECT_EQ(vovezu::coordinatesOf(c.cell), (Coordinates{c.row, c.column, c.board})) << c.cell;
  }
}

TEST(VovezuCells, EveryCoordinateHasItsOwnCellAndComesBack) {
  std::set<int> seen;
  for (int board = 1; board <= 4; ++board)
    for (int column = 1; column <= 4; ++column)
      for (int row = 1; row <= 4; ++row) {
        const int cell = vovezu::cellOf(row, column, board);
        ASSERT_GE(cell, 1);
        ASSERT_LE(cell, 64);
        seen.insert(cell);
        EXPECT_EQ(vovezu::coordinatesOf(cell), (Coordinates{row, column, board}));
      }
  // 64 different numbers, all within 1 to 64, mean that no cell is shared and none is left out.
  EXPECT_EQ(seen.size(), 64u);
}

// Every straight line of four cells in the cube, found from the 13
// directions, each as a set of cell numbers.
std::set<std::set<int>> allLinesOfFour() {
  // Sets make the result independent of direction: 1, 2, 3, 4 and 4, 3, 2, 1 are the same line and
  // are kept once, though the loops find both.
  std::set<std::set<int>> lines;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      for (int db = -1; db <= 1; ++db) {
        if (dr == 0 && dc == 0 && db == 0) continue;
        for (int r = 1; r <= 4; ++r)
          for (int c = 1; c <= 4; ++c)
            for (int b = 1; b <= 4; ++b) {
              std::set<int> line;
              for (int k = 0; k < 4; ++k) {
                const int rk = r + k * dr, ck = c + k * dc, bk = b + k * db;
                // Leaving the cube ends the walk early, so the set stays below four cells and is
                // dropped below. Only a start at one end of a line gets through.
                if (rk < 1 || rk > 4 || ck < 1 || ck > 4 || bk < 1 || bk > 4) break;
                line.insert(vovezu::cellOf(rk, ck, bk));
              }
              if (line.size() == 4) lines.insert(line);
            }
      }
  return lines;
}

TEST(VovezuLines, TheTableHoldsEveryLineOfFourOnce) {
  std::set<std::set<int>> table;
  for (const vovezu::Line& line : vovezu::winningLines()) table.insert(std::set<int>(line.begin(), line.end()));
  // 10 lines on each of 4 boards make 40, 16 run straight through the boards, and 20 diagonals
  // cross them.
  EXPECT_EQ(table.size(), 76u);
  EXPECT_EQ(table, allLinesOfFour());
}

TEST(VovezuLines, OrderOfLinesAndOfCellsWithinThem) {
  // Lines 1-10 on board 1, repeated on boards 2-4, then straight through the
  // boards, then the diagonals across them.
  for (int line = 1; line <= 40; ++line) {
    const int board = (line - 1) / 10 + 1;
    for (const int cell : vovezu::winningLine(line)) EXPECT_EQ(vovezu::coordinatesOf(cell).board, board) << line;
    EXPECT_EQ(vovezu::winningLine(line)[0], vovezu::winningLine((line - 1) % 10 + 1)[0] + 16 * (board - 1));
  }
  for (int line = 41; line <= 56; ++line)
    EXPECT_EQ(vovezu::winningLine(line), (vovezu::Line{line - 40, line - 24, line - 8, line + 8}));
  EXPECT_EQ(vovezu::winningLine(9), (vovezu::Line{1, 6, 11, 16}));
  EXPECT_EQ(vovezu::winningLine(10), (vovezu::Line{4, 7, 10, 13}));
  EXPECT_EQ(vovezu::winningLine(57), (vovezu::Line{1, 22, 43, 64}));
  EXPECT_EQ(vovezu::winningLine(60), (vovezu::Line{13, 26, 39, 52}));
  EXPECT_EQ(vovezu::winningLine(71), (vovezu::Line{4, 19, 34, 49}));
  EXPECT_EQ(vovezu::winningLine(76), (vovezu::Line{16, 28, 40, 52}));
}

TEST(VovezuLevels, EachLevelsRules) {
  const vovezu::LevelRules& one = vovezu::rulesFor(1);
  const vovezu::LevelRules& two = vovezu::rulesFor(2);
  const vovezu::LevelRules& three = vovezu::rulesFor(3);
  EXPECT_EQ(one.scannedLines, 10);
  EXPECT_EQ(two.scannedLines, 76);
  EXPECT_EQ(three.scannedLines, 76);
  EXPECT_FALSE(one.scanWaitsForComputer);
  EXPECT_TRUE(two.scanWaitsForComputer);
  EXPECT_TRUE(three.scanWaitsForComputer);
  EXPECT_EQ(one.drawAfterComputerMoves, 9);
  EXPECT_EQ(two.drawAfterComputerMoves, 33);
  EXPECT_EQ(three.drawAfterComputerMoves, 33);
  EXPECT_TRUE(one.drawWhenNoOpenLine);
  EXPECT_FALSE(two.drawWhenNoOpenLine);
  EXPECT_TRUE(three.drawWhenNoOpenLine);
  // n is the number of moves the computer has already made, so level 1 plays its second move at
  // random, and levels 2 and 3 their first and third.
  for (int n = 0; n <= 5; ++n) {
    EXPECT_EQ(one.randomMove(n), n == 1) << n;
    EXPECT_EQ(two.randomMove(n), n == 0 || n == 2) << n;
    EXPECT_EQ(three.randomMove(n), n == 0 || n == 2) << n;
  }
  auto weighed = [](const vovezu::LevelRules& rules) {
    std::vector<int> lines;
    // Level 2 weighs 19 lines, 1 to 73 in steps of 4; the next would be 77, past the table.
    for (int line = 1; line <= rules.weighLast; line += rules.weighStep) lines.push_back(line);
    return lines;
  };
  EXPECT_EQ(weighed(one), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(weighed(two), (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61, 65, 69, 73}));
  EXPECT_EQ(weighed(three).size(), 76u);
}

TEST(VovezuLevels, TheLevelIsTheMenuChoiceReadAfresh) {
  GameOnBoard t(1);
  EXPECT_EQ(t.game.rules().scannedLines, 10);
  // The game refers to the block itself, so a change made after construction takes effect at the
  // next call of rules().
  t.block.menuChoice = 3;
  EXPECT_EQ(t.game.rules().scannedLines, 76);
}

TEST(VovezuScan, PlayersWholeLineWinsAndEndsTheScan) {
  GameOnBoard t(3);
  // A computer three on line 1 and a whole line of crosses on line 11.
  t.place({17, 18, 19, 20, 5, 6}, {1, 2, 3, 9});
  // A sum of cell values cannot be negative, so -1 marks a line the scan did not reach.
  t.game.lineSums.fill(-1);
  t.scan();
  EXPECT_EQ(t.game.scanResult, ScanResult::PlayerLine);
  EXPECT_EQ(t.game.winLine, 11);
  // A nought counts 5 and a cross 1: three noughts make 15, four crosses 4. The computer's three
  // comes first in the table, yet the player's whole line decides the result.
  EXPECT_EQ(t.game.lineSums[1], 15);
  EXPECT_EQ(t.game.lineSums[11], 4);
  // Lines after the win are not looked at; their sums stay as they were.
  EXPECT_EQ(t.game.lineSums[12], -1);
  EXPECT_EQ(t.game.lineSums[76], -1);
}

TEST(VovezuScan, HighestNumberedThreeCountsForEitherSide) {
  GameOnBoard t(3);
  // Computer threes on lines 1 and 31; player threes on lines 11 and 24.
  t.place({17, 18, 19, 45, 46, 47}, {1, 2, 3, 49, 50, 51});
  t.scan();
  EXPECT_EQ(t.game.scanResult, ScanResult::ComputerThree);
  EXPECT_EQ(t.game.winLine, 31);
  // The player's three is kept apart from the result, so it is still known when the computer has a
  // three of its own.
  EXPECT_EQ(t.game.playerThreeLine, 24);
  EXPECT_EQ(t.game.lineSums[5], 5);    // 1, 5, 9, 13: one nought
  EXPECT_EQ(t.game.lineSums[42], 11);  // 2, 18, 34, 50: mixed
}

TEST(VovezuScan, LevelsTwoAndThreeWaitForThreeComputerMoves) {
  for (const int level : {2, 3}) {
    GameOnBoard t(level);
    // Two noughts set computerMoves to 2, one short of what the scan waits for.
    t.place({1, 2, 3, 4}, {20, 30});
    t.scan();
    EXPECT_EQ(t.game.scanResult, ScanResult::Nothing) << level;
    EXPECT_EQ(t.game.lineSums[1], 0) << level;
    t.game.computerMoves = 3;
    t.scan();
    EXPECT_EQ(t.game.scanResult, ScanResult::PlayerLine) << level;
  }
  // Level 1 scans from the first move.
  GameOnBoard t(1);
  t.place({1, 2, 3, 4}, {});
  t.scan();
  EXPECT_EQ(t.game.scanResult, ScanResult::PlayerLine);
}

TEST(VovezuScan, LevelOneLooksAtBoardOneOnly) {
  GameOnBoard t(1);
  // A whole line of crosses on board 2 and a three on board 1.
  t.place({17, 18, 19, 20, 1, 2, 3}, {8, 40, 60});
  t.game.lineSums.fill(-1);
  t.scan();
  // A player's three is no result of its own; it shows only in playerThreeLine.
  EXPECT_EQ(t.game.scanResult, ScanResult::Nothing);
  EXPECT_EQ(t.game.playerThreeLine, 1);
  EXPECT_EQ(t.game.lineSums[2], 5);
  EXPECT_EQ(t.game.lineSums[10], 0);
  EXPECT_EQ(t.game.lineSums[11], -1);  // never reached
}

}  // namespace
