// What the terminal front end says around the console's screen: a line of
// its own beneath the screen where the terminal has a row to spare, and the
// request to grow a terminal that is too small.
#pragma once

#include <string>

#include "frontends/terminal/frame_composer.h"

namespace terminal {

// Writes `text` centred on the first row beneath `area` when there is one,
// else, with `overEmptyRow`, on the screen's last row shown when that carries
// nothing (not over a picture, whose rows are the screen's own).
void writeBeneath(TermFrame& frame, const console::Screen& screen, const ScreenArea& area, const std::string& text,
                  bool overEmptyRow = true);

// xterm's window operation that resizes the text area to `rows` x `columns`.
std::string resizeRequest(int rows, int columns);

}  // namespace terminal
