// Which front end a run gets: the one asked for, else a window where a
// display is available, else the terminal, else a clear word on how to run.
#pragma once

#include <memory>

#include "app/run_options.h"
#include "console/front_end.h"

namespace app {

// Throws console::ConsoleError when the front end asked for cannot run here.
std::unique_ptr<console::FrontEnd> makeFrontEnd(const RunOptions& options);

}  // namespace app
