// Until this program is built, starting it is the host's clear error.
#include "programs/program_makers.h"

namespace programs {

std::unique_ptr<frame::Program> makeVelmori(pc::Console&, frame::SharedBlock&) {
  throw pc::ConsoleError("the program VELMORI cannot be started: it is not built yet");
}

}  // namespace programs
