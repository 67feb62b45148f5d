/*
 * Fills the registry on the first call, one maker per catalogue entry; later calls return the same
 * object.
 */
#include "programs/registry.h"

#include "programs/program_makers.h"

namespace programs {

const frame::ProgramRegistry& systemPrograms() {
  static const frame::ProgramRegistry registry = [] {
    frame::ProgramRegistry r;
#define KAVALUNA_PROGRAM(name, maker) r.add(name, maker);
#include "program_makers.inc"
#undef KAVALUNA_PROGRAM
    return r;
  }();
  return registry;
}

}  // namespace programs
