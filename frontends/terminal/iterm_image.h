// The graphics screen as iTerm2 inline images (iTerm2, WezTerm): a PNG of
// some of its text rows, stretched by the terminal over the cells they cover.
#pragma once

#include <string>

#include "console/screen.h"

namespace terminal {

// Text rows [firstRow, endRow) of the graphics screen (0-based) as one
// image `columns` cells wide, drawn from the cursor, which stays where it is.
std::string itermImage(const console::Screen& screen, int firstRow, int endRow, int columns);

}  // namespace terminal
