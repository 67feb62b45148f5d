// The computer plays side 1. It rates every column's landing cell once for
// itself and once for its opponent, keeps the larger, and takes the best
// column; ties go to a later column with probability one half each.
#include "programs/zudor/computer_player.h"

#include <algorithm>

#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

constexpr int kFourBonus = 1000;
constexpr int kNoValueYet = -999;
constexpr float kTieBreak = 0.5F;

constexpr int powerOfThree(int exponent) {
  int value = 1;
  for (int i = 0; i < exponent; ++i) value *= 3;
  return value;
}

}  // namespace

int evaluateCell(const Board& board, int cell, int side) {
  int rating = -side;  // the computer's own chances weigh one point more
  for (const int step : board.directionSteps()) {
    int forwardEnd = 0;
    int backwardEnd = 0;
    const int count = board.runFrom(cell, step, side, forwardEnd) + board.runFrom(cell, -step, side, backwardEnd);
    if (count >= 3) rating += kFourBonus;
    const bool open = board.at(forwardEnd) == kEmpty && board.at(backwardEnd) == kEmpty;
    if (open) rating += powerOfThree(count);
  }
  return rating;
}

void Zudor::chooseComputerColumn() {
  int bestValue = kNoValueYet;
  int bestColumn = kFirstColumn;
  for (int column = kFirstColumn; column <= kLastColumn; ++column) {
    if (board.columnFull(column)) continue;
    toggleColumnMarker(column);
    const int cell = board.columnTop(column);
    const int value = std::max(evaluateCell(board, cell, kPyramid), evaluateCell(board, cell, kSphinx));
    const float draw = con.rnd();
    if (value == bestValue && draw > kTieBreak) bestColumn = column;
    if (value > bestValue) {
      bestValue = value;
      bestColumn = column;
    }
    toggleColumnMarker(column);
  }
  chosenColumn = bestColumn;
}

}  // namespace zudor
