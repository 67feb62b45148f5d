// The screen as plain text for the terminal's scrollback once the run is
// over: its rows as UTF-8 with trailing blanks trimmed and the blank rows
// above and below its contents left out; empty for an empty screen.
#pragma once

#include <string>

#include "console/screen.h"

namespace terminal {

std::string lastScreenText(const console::Screen& screen);

}  // namespace terminal
