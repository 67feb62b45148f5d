// What the terminal should show: the console's screen laid out on a grid of
// terminal cells, centred, with 40 columns two terminal columns wide where
// there is room, and the graphics screen drawn in character blocks with its
// text kept as text, or left to a picture shown beneath. Pure: no terminal is
// touched here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/language.h"
#include "console/screen.h"
#include "render/renderer.h"

namespace terminal {

struct TermCell {
  std::string glyph = " ";  // UTF-8 of one printable character; empty: leave the cell as it is
                            // (a picture shows there)
  std::uint8_t fg = 7;      // colours as PC colour numbers 0-15
  std::uint8_t bg = 0;
  bool operator==(const TermCell&) const = default;
};

struct TermFrame {
  int width = 0;
  int height = 0;
  std::vector<TermCell> cells;
  int cursorRow = -1;  // 0-based terminal position of a visible cursor, -1 when hidden
  int cursorColumn = -1;
  TermCell& at(int row, int column) { return cells[static_cast<std::size_t>(row) * width + column]; }
  const TermCell& at(int row, int column) const { return cells[static_cast<std::size_t>(row) * width + column]; }
};

// The smallest terminal that shows the screen in its present mode. A screen
// whose first or last row carries nothing (no character, one background, no
// cursor) fits in 24 rows without that row, as most screens do. A graphics
// screen that needs all 25 fits in 24 squeezed (see ScreenArea); fitsIn
// says so, neededRows still counts 25.
int neededColumns(const console::Screen& screen);
int neededRows(const console::Screen& screen);
bool fitsIn(const console::Screen& screen, int columns, int rows);

// Whether row `row` (1-based) of the screen carries nothing to see.
bool rowCarriesNothing(const console::Screen& screen, int row);

// How the graphics screen's pixels appear: in blocks of 2x2 or 2x3 to a
// cell, or as a picture shown beneath the text, either under the cells'
// colours (kitty) or in place of the blank cells, which are then left alone
// (sixel, iTerm2: text written over such a picture replaces it), or with the
// text left in the picture's own pixels and no cell written (sixel, iTerm2
// with only the 16 ANSI colours, whose blue is not the picture's: text
// written over it would stand in a box of another colour).
enum class GraphicsLook { Quadrants, Sextants, PictureUnderText, PictureInBlanks, PictureWithText };

// Whether the look leaves the graphics screen's cells to a picture that
// replaces them.
inline bool pictureReplacesCells(GraphicsLook look) {
  return look == GraphicsLook::PictureInBlanks || look == GraphicsLook::PictureWithText;
}

// Where the screen lies in a terminal of `columns` x `rows` (0-based cells):
// the screen's rows [firstRow, firstRow + rows) (0-based) are shown, each
// `rowScale` terminal rows high.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
  int firstRow = 0;
  int rowScale = 1;
  // Not 0: the graphics screen's rows are laid on this many terminal rows
  // (fewer than the screen's): its pixels scaled into them, each text row
  // on its nearest terminal row.
  int squeezedInto = 0;
  // The (first) terminal row of the screen's row `row` (0-based).
  int terminalRow(int row) const {
    if (squeezedInto > 0) return top + ((row - firstRow) * (squeezedInto - 1) * 2 + (rows - 1)) / (2 * (rows - 1));
    return top + (row - firstRow) * rowScale;
  }
  int height() const { return squeezedInto > 0 ? squeezedInto : rows * rowScale; }
  bool showsRow(int row) const { return row >= firstRow && row < firstRow + rows; }
};

// The graphics screen in blocks grows by whole numbers where the terminal
// has room for it twice over (160 x 50 and up): each pixel then has a
// sub-block of its own across. Beyond twice a terminal cell would hold less
// than two pixels across.
inline constexpr int kMostBlockScale = 2;
// The fewest terminal rows a graphics screen is squeezed into.
inline constexpr int kFewestSqueezedRows = console::kRows - 1;

ScreenArea screenArea(const console::Screen& screen, int columns, int rows,
                      GraphicsLook look = GraphicsLook::PictureInBlanks);

// The frame for a terminal of `columns` x `rows`. Too small a terminal gets
// a note asking for more room instead.
// The note is in the run's `language` (and in English too when that is
// another).
TermFrame composeFrame(const console::Screen& screen, int columns, int rows, render::BlinkPhase phase,
                       GraphicsLook look = GraphicsLook::Quadrants,
                       console::Language language = console::Language::Swedish);

}  // namespace terminal
