// The cube's cell numbering, its 76 lines of four and what each level allows.
#include "programs/vovezu/vovezu.h"

namespace vovezu {
namespace {

// Lines 1-10 lie on board 1 (rows of a column, columns of a row, the two
// diagonals), 11-40 repeat them on boards 2-4, 41-56 run straight through the
// boards and 57-76 are the diagonals across the boards. Within a line, the
// order is the order in which its empty cell is looked for.
// clang-format off
constexpr std::array<Line, kLineCount> kWinningLines = {{
    {1, 2, 3, 4},     {5, 6, 7, 8},     {9, 10, 11, 12},  {13, 14, 15, 16}, {1, 5, 9, 13},
    {2, 6, 10, 14},   {3, 7, 11, 15},   {4, 8, 12, 16},   {1, 6, 11, 16},   {4, 7, 10, 13},
    {17, 18, 19, 20}, {21, 22, 23, 24}, {25, 26, 27, 28}, {29, 30, 31, 32}, {17, 21, 25, 29},
    {18, 22, 26, 30}, {19, 23, 27, 31}, {20, 24, 28, 32}, {17, 22, 27, 32}, {20, 23, 26, 29},
    {33, 34, 35, 36}, {37, 38, 39, 40}, {41, 42, 43, 44}, {45, 46, 47, 48}, {33, 37, 41, 45},
    {34, 38, 42, 46}, {35, 39, 43, 47}, {36, 40, 44, 48}, {33, 38, 43, 48}, {36, 39, 42, 45},
    {49, 50, 51, 52}, {53, 54, 55, 56}, {57, 58, 59, 60}, {61, 62, 63, 64}, {49, 53, 57, 61},
    {50, 54, 58, 62}, {51, 55, 59, 63}, {52, 56, 60, 64}, {49, 54, 59, 64}, {52, 55, 58, 61},
    {1, 17, 33, 49},  {2, 18, 34, 50},  {3, 19, 35, 51},  {4, 20, 36, 52},  {5, 21, 37, 53},
    {6, 22, 38, 54},  {7, 23, 39, 55},  {8, 24, 40, 56},  {9, 25, 41, 57},  {10, 26, 42, 58},
    {11, 27, 43, 59}, {12, 28, 44, 60}, {13, 29, 45, 61}, {14, 30, 46, 62}, {15, 31, 47, 63},
    {16, 32, 48, 64}, {1, 22, 43, 64},  {5, 22, 39, 56},  {9, 26, 43, 60},  {13, 26, 39, 52},
    {2, 22, 42, 62},  {14, 26, 38, 50}, {3, 23, 43, 63},  {15, 27, 39, 51}, {4, 23, 42, 61},
    {8, 23, 38, 53},  {12, 27, 42, 57}, {16, 27, 38, 49}, {1, 21, 41, 61},  {1, 18, 35, 52},
    {4, 19, 34, 49},  {4, 24, 44, 64},  {13, 25, 37, 49}, {13, 30, 47, 64}, {16, 31, 46, 61},
    {16, 28, 40, 52},
}};
// clang-format on

// Level 1 plays on board 1 only; level 2 weighs every fourth line and never
// declares a draw of its own; level 3 weighs everything.
constexpr std::array<LevelRules, 3> kLevelRules = {{
    {.scannedLines = 10,
     .scanWaitsForComputer = false,
     .drawAfterComputerMoves = 9,
     .randomMoveAt = {1, -1},
     .weighStep = 1,
     .weighLast = 10,
     .drawWhenNoOpenLine = true},
    {.scannedLines = 76,
     .scanWaitsForComputer = true,
     .drawAfterComputerMoves = 33,
     .randomMoveAt = {0, 2},
     .weighStep = 4,
     .weighLast = 73,
     .drawWhenNoOpenLine = false},
    {.scannedLines = 76,
     .scanWaitsForComputer = true,
     .drawAfterComputerMoves = 33,
     .randomMoveAt = {0, 2},
     .weighStep = 1,
     .weighLast = 76,
     .drawWhenNoOpenLine = true},
}};

}  // namespace

const std::array<Line, kLineCount>& winningLines() { return kWinningLines; }

const Line& winningLine(int line) { return kWinningLines.at(static_cast<std::size_t>(line - 1)); }

int cellOf(int row, int column, int board) { return 16 * (board - 1) + 4 * (column - 1) + row; }

Coordinates coordinatesOf(int cell) {
  Coordinates at;
  at.board = (cell + 15) / 16;
  const int k = cell - 16 * (at.board - 1);
  at.column = (k + 3) / 4;
  at.row = k - 4 * (at.column - 1);
  return at;
}

const LevelRules& rulesFor(int level) {
  // The menu starts the game at level 1, the rules viewer and the variant
  // question at 2 or 3; nothing else reaches the game.
  if (level == 1) return kLevelRules[0];
  if (level == 2) return kLevelRules[1];
  return kLevelRules[2];
}

}  // namespace vovezu
