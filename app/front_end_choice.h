// Which front end a run gets: the one asked for, else a window where a
// display is available (else, or when its display does not answer, the
// terminal), else a clear word on how to run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/run_options.h"
#include "console/front_end.h"

namespace app {

// A line for the person at the terminal, said before the front end takes it.
using FrontEndNote = std::function<void(const std::string&)>;

// Throws console::ConsoleError when the front end asked for cannot run here. A
// window chosen by default that cannot open gives way to the terminal, with
// one line through `note` saying why. `programName` is the name the program
// was started by (argv[0] without its folder), which the window and the
// terminal's title show.
std::unique_ptr<console::FrontEnd> makeFrontEnd(const RunOptions& options, const std::string& programName,
                                                const FrontEndNote& note = {});

}  // namespace app
