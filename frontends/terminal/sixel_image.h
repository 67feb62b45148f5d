// The graphics screen as sixels: text rows of the screen scaled to the
// terminal's own cell size, so the picture covers exactly the cells the
// screen's text stands in. Four colour registers, run lengths, and bits left
// clear where a colour is absent so each colour only paints its own pixels.
#pragma once

#include <string>

#include "console/screen.h"

namespace terminal {

struct CellPixels {
  int width = 0;
  int height = 0;
};

// Text rows [firstRow, endRow) of the graphics screen (0-based) as one sixel
// image `columns` cells of `cell` wide, drawn from the cursor.
std::string sixelImage(const console::Screen& screen, int firstRow, int endRow, int columns, CellPixels cell);

}  // namespace terminal
