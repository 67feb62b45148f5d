// The terminal front end: the console's screens in any terminal, over SSH
// too, keys from the terminal's bytes.
#pragma once

#include <memory>

#include "console/front_end.h"

namespace terminal {

// Throws console::ConsoleError when there is no terminal to run in.
std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd();

}  // namespace terminal
