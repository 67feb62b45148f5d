/*
 * Keeps the field as a flat array ringed by border values, so a walk along a line stops by itself
 * without bounds checks. Each landing fills a column's lowest empty cell and moves that column's
 * top up one row, while the test for four adds up the runs on both sides of a cell.
 */
#include "programs/zudor/board.h"

#include <stdexcept>

#include "console/number_list.h"

namespace zudor {
namespace {

// The line steps as the program lists them: row, down-left, column, down-right.
console::NumberList<int> directionNumbers() { return {1, 8, 9, 10}; }

}  // namespace

Board::Board() {
  for (int index = 1; index < kGridCells; ++index) grid_[index] = kBorder;
  for (int row = kTopRow; row <= kBottomRow; ++row)
    for (int column = kFirstColumn; column <= kLastColumn; ++column) grid_[cellIndex(row, column)] = kEmpty;
  console::NumberList<int> steps = directionNumbers();
  for (int& step : directionSteps_) step = steps.read();
  reset();
}

void Board::reset() {
  for (int index = cellIndex(kTopRow, kFirstColumn); index <= cellIndex(kBottomRow, kLastColumn); ++index)
    if (grid_[index] != kBorder) grid_[index] = kEmpty;
  for (int column = kFirstColumn; column <= kLastColumn; ++column) columnTop_[column] = cellIndex(kBottomRow, column);
}

int Board::land(int column, int side) {
  if (column < kFirstColumn || column > kLastColumn || columnFull(column))
    throw std::logic_error("a piece was dropped into a full or missing column");
  const int cell = columnTop_[column];
  grid_[cell] = static_cast<std::int16_t>(side);
  // Seven landings take column 2 from 65 down to 2, its border cell in row 1; that value is how
  // columnFull() recognises a full column.
  columnTop_[column] -= kGridWidth;
  return cell;
}

int Board::runFrom(int cell, int step, int side, int& end) const {
  int count = 0;
  int index = cell + step;
  // Terminates only for side 1 or 2, which the border value never equals.
  while (grid_[index] == side) {
    ++count;
    index += step;
  }
  end = index;
  return count;
}

bool Board::makesFour(int cell, int side) const {
  bool four = false;
  for (const int step : directionSteps_) {
    int end = 0;
    const int count = runFrom(cell, step, side, end) + runFrom(cell, -step, side, end);
    // The cell itself is not counted, so three neighbours complete a four.
    if (count >= 3) four = true;
  }
  return four;
}

}  // namespace zudor
