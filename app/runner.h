// Runs the system from the command line: options, the front end, the
// program host, and what a scripted run leaves behind (screen dump, PNG,
// sound log).
#pragma once

namespace app {

// Exit codes: 0 normal end; 1 a console error; 2 bad options or key script.
// The options follow argv[0], the path the system was started by.
int runSystem(const char* programName, int argc, char** argv);

}  // namespace app
