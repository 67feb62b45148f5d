// One maker a program; the registry knows the programs by name through these.
// Their names come from the catalogue (programs/catalogue.txt).
#pragma once

#include <memory>

#include "frame/program.h"

namespace programs {

#define KAVALUNA_PROGRAM(name, maker) \
  std::unique_ptr<frame::Program> maker(console::Console& con, frame::SharedBlock& block);
#include "program_makers.inc"
#undef KAVALUNA_PROGRAM

}  // namespace programs
