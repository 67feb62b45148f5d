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
// image `columns` cells of `cell` wide, drawn from the cursor. `atLastRow`:
// the image ends on the terminal's last row, where a terminal scrolls as soon
// as the image's last sixel band starts below that row's top (xterm does,
// and draws nothing lower); the image then ends with the band that starts
// there, the rest of that row left as it is.
// `drawnColumns` (when above 0) draws only that many of the columns, the
// picture laid out as for all of them.
std::string sixelImage(const console::Screen& screen, int firstRow, int endRow, int columns, CellPixels cell,
                       bool atLastRow = false, int drawnColumns = 0);

}  // namespace terminal
