// The terminal front end: the console's screens in any terminal, over SSH
// too, keys from the terminal's bytes.
#pragma once

#include <memory>
#include <string>

#include "console/front_end.h"

namespace terminal {

// Throws console::ConsoleError when there is no terminal to run in.
// `startNote` (why the terminal plays, say a display that did not answer)
// shows for two seconds before the program starts, and in the title.
std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd(const std::string& startNote = {});

}  // namespace terminal
