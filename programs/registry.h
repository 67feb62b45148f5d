// The programs of the system by name (the catalogue's), as the program host starts them.
#pragma once

#include "frame/program.h"

namespace programs {

const frame::ProgramRegistry& systemPrograms();

}  // namespace programs
