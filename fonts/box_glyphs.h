// Box-drawing glyphs built from their arms. Debian's Uni2 console fonts draw
// every double line of code page 437 as a single one (╔═╗ as ┌─┐), so the
// double and mixed box characters are built here, on the same grid as the
// fonts' single lines: a single horizontal line one pixel high (row 7 of 16,
// row 4 of 8), a single vertical line two pixels wide (columns 3-4); a double
// horizontal line is two such rows with one row between (5 and 7; 2 and 4),
// a double vertical line columns 2-3 and 5-6.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace fonts {

// The weight of each arm: 0 none, 1 single line, 2 double line.
struct BoxArms {
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
};

namespace box_detail {

struct Span {
  int first = 0;
  int last = 0;
};

template <std::size_t Height>
struct Grid {
  std::array<std::uint8_t, Height> rows{};
  void horizontal(int row, Span columns) {
    for (int x = columns.first; x <= columns.last; ++x) rows[row] |= static_cast<std::uint8_t>(0x80 >> x);
  }
  void vertical(Span columns, Span rowSpan) {
    for (int y = rowSpan.first; y <= rowSpan.last; ++y) horizontal(y, columns);
  }
};

// Where the lines stand in a glyph of this height.
template <std::size_t Height>
struct Places {
  static constexpr int kLastRow = static_cast<int>(Height) - 1;
  static constexpr int kSingleRow = Height == 16 ? 7 : 4;
  static constexpr std::array<int, 2> kDoubleRows = Height == 16 ? std::array<int, 2>{5, 7} : std::array<int, 2>{2, 4};
  static constexpr Span kSingleColumns{3, 4};
  static constexpr std::array<Span, 2> kDoubleColumns{Span{2, 3}, Span{5, 6}};
};

// One line of an arm: where it stands (row, or first column) and which of
// the neighbouring sides it faces.
struct Line {
  int at = 0;
  bool facesLow = false;   // up, for a horizontal line; left, for a vertical one
  bool facesHigh = false;  // down; right
};

// A line is an outer edge where a side it faces has no arm.
inline bool outer(const Line& line, int lowArm, int highArm) {
  return (line.facesLow && lowArm == 0) || (line.facesHigh && highArm == 0);
}

// The arms of a glyph and the extent of the lines crossing at its middle:
// outermost and innermost on each side.
template <std::size_t Height>
struct Junction {
  using P = Places<Height>;
  explicit Junction(BoxArms a)
      : arms(a),
        verticalWeight(std::max(a.up, a.down)),
        horizontalWeight(std::max(a.left, a.right)),
        leftmostColumn(verticalWeight == 2 ? 2 : 3),
        rightmostColumn(verticalWeight == 2 ? 6 : 4),
        topRow(horizontalWeight == 2 ? P::kDoubleRows[0] : P::kSingleRow),
        bottomRow(horizontalWeight == 2 ? P::kDoubleRows[1] : P::kSingleRow) {}
  BoxArms arms;
  int verticalWeight;
  int horizontalWeight;
  int leftmostColumn;
  int rightmostColumn;
  int topRow;
  int bottomRow;
};

// The lines of a horizontal arm of this weight (a single line twice).
template <std::size_t Height>
std::array<Line, 2> horizontalLines(int weight) {
  using P = Places<Height>;
  return weight == 2 ? std::array<Line, 2>{Line{P::kDoubleRows[0], true, false}, Line{P::kDoubleRows[1], false, true}}
                     : std::array<Line, 2>{Line{P::kSingleRow, true, true}, Line{P::kSingleRow, true, true}};
}

// Line `index` (0 or 1) of the vertical arms of this weight.
template <std::size_t Height>
Line verticalLine(int weight, int index) {
  using P = Places<Height>;
  if (weight != 2) return Line{P::kSingleColumns.first, true, true};
  return index == 0 ? Line{P::kDoubleColumns[0].first, true, false} : Line{P::kDoubleColumns[1].first, false, true};
}

// The left arm runs from the cell's edge to the crossing lines, or through them.
template <std::size_t Height>
void drawLeftArm(Grid<Height>& grid, const Junction<Height>& j) {
  using P = Places<Height>;
  if (j.arms.left == 0) return;
  for (const Line& line : horizontalLines<Height>(j.arms.left)) {
    const bool runsOn = j.verticalWeight == 0 || outer(line, j.arms.up, j.arms.down);
    const int innerEnd = j.verticalWeight == 2 ? P::kDoubleColumns[0].last : P::kSingleColumns.last;
    grid.horizontal(line.at, {0, runsOn ? (j.arms.right ? 7 : j.rightmostColumn) : innerEnd});
  }
}

template <std::size_t Height>
void drawRightArm(Grid<Height>& grid, const Junction<Height>& j) {
  using P = Places<Height>;
  if (j.arms.right == 0) return;
  for (const Line& line : horizontalLines<Height>(j.arms.right)) {
    const bool runsOn = j.verticalWeight == 0 || outer(line, j.arms.up, j.arms.down);
    const int innerStart = j.verticalWeight == 2 ? P::kDoubleColumns[1].first : P::kSingleColumns.first;
    grid.horizontal(line.at, {runsOn ? (j.arms.left ? 0 : j.leftmostColumn) : innerStart, 7});
  }
}

// The up and down arms, line by line, each from its edge of the cell.
template <std::size_t Height>
void drawVerticalArms(Grid<Height>& grid, const Junction<Height>& j) {
  constexpr int kLastRow = Places<Height>::kLastRow;
  for (int index = 0; index < (j.verticalWeight == 2 ? 2 : 1); ++index) {
    const Line line = verticalLine<Height>(j.verticalWeight, index);
    const Span columns{line.at, line.at + 1};
    const bool runsOn = j.horizontalWeight == 0 || outer(line, j.arms.left, j.arms.right);
    if (j.arms.up) grid.vertical(columns, {0, runsOn ? (j.arms.down ? kLastRow : j.bottomRow) : j.topRow});
    if (j.arms.down) grid.vertical(columns, {runsOn ? (j.arms.up ? 0 : j.topRow) : j.bottomRow, kLastRow});
  }
}

}  // namespace box_detail

// Each line of an arm runs in from the cell's edge and faces one or both of
// the neighbouring sides. Where an arm stands on a side it faces, the line
// stops at the nearest line of the crossing direction (the inner corner of a
// double line); where a side it faces is open, the line is an outer edge and
// runs on through the junction, or, with nothing opposite, to the far line
// of the crossing direction so that the corner closes.
template <std::size_t Height>
std::array<std::uint8_t, Height> buildBoxGlyph(BoxArms arms) {
  const box_detail::Junction<Height> junction(arms);
  box_detail::Grid<Height> grid;
  box_detail::drawLeftArm(grid, junction);
  box_detail::drawRightArm(grid, junction);
  box_detail::drawVerticalArms(grid, junction);
  return grid.rows;
}

}  // namespace fonts
