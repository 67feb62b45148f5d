// Until this program is built, starting it is the host's clear error.
#include "programs/program_makers.h"

namespace programs {

std::unique_ptr<frame::Program> makeSkorvate(pc::Console&, frame::SharedBlock&) {
  throw pc::ConsoleError("the program SKORVATE cannot be started: it is not built yet");
}

}  // namespace programs
