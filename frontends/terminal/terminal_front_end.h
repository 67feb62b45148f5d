// The terminal front end: the console's screens in any terminal, over SSH
// too, keys from the terminal's bytes.
#pragma once

#include <memory>
#include <string>

#include "console/front_end.h"

namespace terminal {

// Throws console::ConsoleError when there is no terminal to run in.
// `programName` is the name the program was started by, for the title.
// Without `sound` the run is silent and loads nothing of SDL. `startNote`
// (why the terminal plays, say a display that did not answer) shows for two
// seconds before the program starts, and in the title. With `reader` it
// writes a screen reader's announcements as lines instead of the screen.
std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd(const std::string& programName, bool sound = true,
                                                        const std::string& startNote = {}, bool reader = false);

}  // namespace terminal
