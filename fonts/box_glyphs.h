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

}  // namespace box_detail

// Each line of an arm runs in from the cell's edge and faces one or both of
// the neighbouring sides. Where an arm stands on a side it faces, the line
// stops at the nearest line of the crossing direction (the inner corner of a
// double line); where a side it faces is open, the line is an outer edge and
// runs on through the junction, or, with nothing opposite, to the far line
// of the crossing direction so that the corner closes.
template <std::size_t Height>
std::array<std::uint8_t, Height> buildBoxGlyph(BoxArms arms) {
  using box_detail::Span;
  constexpr int kLast = static_cast<int>(Height) - 1;
  constexpr int kSingleRow = Height == 16 ? 7 : 4;
  constexpr std::array<int, 2> kDoubleRows = Height == 16 ? std::array<int, 2>{5, 7} : std::array<int, 2>{2, 4};
  constexpr Span kSingleColumns{3, 4};
  constexpr std::array<Span, 2> kDoubleColumns{Span{2, 3}, Span{5, 6}};

  const int verticalWeight = std::max(arms.up, arms.down);
  const int horizontalWeight = std::max(arms.left, arms.right);
  // The extent of the crossing lines: outermost and innermost on each side.
  const int leftmostColumn = verticalWeight == 2 ? 2 : 3;
  const int rightmostColumn = verticalWeight == 2 ? 6 : 4;
  const int topRow = horizontalWeight == 2 ? kDoubleRows[0] : kSingleRow;
  const int bottomRow = horizontalWeight == 2 ? kDoubleRows[1] : kSingleRow;

  box_detail::Grid<Height> grid;

  // Horizontal arms: (row, faces up, faces down) for each of their lines.
  struct Line {
    int at = 0;
    bool facesLow = false;   // up, for a horizontal line; left, for a vertical one
    bool facesHigh = false;  // down; right
  };
  auto horizontalLines = [&](int weight) {
    return weight == 2 ? std::array<Line, 2>{Line{kDoubleRows[0], true, false}, Line{kDoubleRows[1], false, true}}
                       : std::array<Line, 2>{Line{kSingleRow, true, true}, Line{kSingleRow, true, true}};
  };
  auto verticalLines = [&](int weight, int index) {
    return weight == 2
               ? (index == 0 ? Line{kDoubleColumns[0].first, true, false} : Line{kDoubleColumns[1].first, false, true})
               : Line{kSingleColumns.first, true, true};
  };
  auto outer = [](const Line& line, int lowArm, int highArm) {
    return (line.facesLow && lowArm == 0) || (line.facesHigh && highArm == 0);
  };

  for (const Line& line : horizontalLines(arms.left)) {
    if (arms.left == 0) break;
    int end = 3;
    if (verticalWeight == 0 || outer(line, arms.up, arms.down)) {
      end = arms.right ? 7 : rightmostColumn;
    } else {
      end = verticalWeight == 2 ? kDoubleColumns[0].last : kSingleColumns.last;
    }
    grid.horizontal(line.at, {0, end});
  }
  for (const Line& line : horizontalLines(arms.right)) {
    if (arms.right == 0) break;
    int start = 4;
    if (verticalWeight == 0 || outer(line, arms.up, arms.down)) {
      start = arms.left ? 0 : leftmostColumn;
    } else {
      start = verticalWeight == 2 ? kDoubleColumns[1].first : kSingleColumns.first;
    }
    grid.horizontal(line.at, {start, 7});
  }
  for (int index = 0; index < (verticalWeight == 2 ? 2 : 1); ++index) {
    const Line line = verticalLines(verticalWeight, index);
    const Span columns{line.at, line.at + 1};
    if (arms.up) {
      int end = kLast;
      if (horizontalWeight == 0 || outer(line, arms.left, arms.right)) {
        end = arms.down ? kLast : bottomRow;
      } else {
        end = topRow;
      }
      grid.vertical(columns, {0, end});
    }
    if (arms.down) {
      int start = 0;
      if (horizontalWeight == 0 || outer(line, arms.left, arms.right)) {
        start = arms.up ? 0 : topRow;
      } else {
        start = bottomRow;
      }
      grid.vertical(columns, {start, kLast});
    }
  }
  return grid.rows;
}

}  // namespace fonts
