// The graphics screen in character blocks for terminals that show no
// pixels: each terminal cell is split into quadrants (2x2) or sextants (2x3)
// and shown in two colours, chosen so that thin lines and small marks stay
// visible rather than being outvoted by the field they are drawn on.
#pragma once

#include <array>

#include "console/screen.h"
#include "frontends/terminal/frame_composer.h"

namespace terminal {

enum class BlockShape { Quadrants, Sextants };

// How many pixels of each graphics colour a rectangle holds (clipped to the screen).
using ColourCounts = std::array<int, 4>;
ColourCounts countColours(const console::Screen& screen, int x0, int y0, int width, int height);

// The terminal cell for the `width` x `height` pixels at (x0, y0). `around`
// counts the colours of the cell and its neighbours: a colour rare there is a
// mark and wins a sub-block over a common one (the lines and the field), and
// ties go the same way in neighbouring cells, so lines stay continuous.
TermCell blockCell(const console::Screen& screen, int x0, int y0, int width, int height, BlockShape shape,
                   const ColourCounts& around);

// The glyph of a block pattern: bit i set lights sub-block i, counted
// left to right, top to bottom.
const char* quadrantGlyph(int mask);
std::string sextantGlyph(int mask);

}  // namespace terminal
