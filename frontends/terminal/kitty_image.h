// The graphics screen as a real picture in terminals that speak the kitty
// graphics protocol: the 320x200 picture, compressed, placed under the text
// cells of the screen's area, so written text stays text on top of it.
#pragma once

#include <string>

#include "console/screen.h"

namespace terminal {

// The escape sequences that show the graphics screen's text rows
// [firstRow, firstRow + rows) as image 1, `columns` x `rows` cells from the
// cursor, without moving the cursor.
std::string kittyShowImage(const console::Screen& screen, int columns, int rows, int firstRow = 0);

// Takes image 1 away again.
std::string kittyDeleteImage();

}  // namespace terminal
