// The drop-four field: 7 columns by 7 rows inside a border, stored as a grid
// nine cells wide so that every step away from a field cell meets a border
// cell before it could leave the array.
#pragma once

#include <array>
#include <cstdint>

namespace zudor {

inline constexpr int kGridCells = 82;  // indices 0-81; 0 is never read
inline constexpr int kGridWidth = 9;
inline constexpr int kFirstColumn = 2;
inline constexpr int kLastColumn = 8;
inline constexpr int kTopRow = 2;
inline constexpr int kBottomRow = 8;
inline constexpr int kFieldCells = 49;

// What a grid cell holds.
inline constexpr std::int16_t kBorder = -9;
inline constexpr std::int16_t kEmpty = 0;
inline constexpr int kPyramid = 1;  // side 1: the computer, or the first-named player
inline constexpr int kSphinx = 2;   // side 2

constexpr int cellIndex(int row, int column) { return kGridWidth * (row - 1) + column; }
constexpr int rowOf(int index) { return index / kGridWidth + 1; }
constexpr int columnOf(int index) { return index - kGridWidth * (rowOf(index) - 1); }

class Board {
 public:
  Board();  // the border and the line steps, then an empty field

  // Empties the field for a new match; every column's top goes to row 8.
  void reset();

  std::int16_t at(int index) const { return grid_[index]; }
  // The lowest empty cell of a column (2-8); the column number itself when full.
  int columnTop(int column) const { return columnTop_[column]; }
  bool columnFull(int column) const { return columnTop_[column] == column; }
  // The index steps of the four lines: along a row, down-left, down a column, down-right.
  const std::array<int, 4>& directionSteps() const { return directionSteps_; }

  // Lands a piece of `side` in the column's lowest empty cell and returns that
  // cell. The column must not be full.
  int land(int column, int side);

  // Whether the piece of `side` at `cell` stands in a line of four or more of
  // its side, along any of the four lines.
  bool makesFour(int cell, int side) const;

  // Pieces of `side` met from `cell` (not counted) stepping by `step` until
  // the first cell that does not hold `side`; `end` receives that cell.
  int runFrom(int cell, int step, int side, int& end) const;

 private:
  std::array<std::int16_t, kGridCells> grid_{};
  std::array<int, kLastColumn + 1> columnTop_{};
  std::array<int, 4> directionSteps_{};
};

}  // namespace zudor
