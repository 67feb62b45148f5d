#include "programs/registry.h"

#include "programs/program_makers.h"

namespace programs {

const frame::ProgramRegistry& systemPrograms() {
  static const frame::ProgramRegistry registry = [] {
    frame::ProgramRegistry r;
    r.add("KAVALUNA", makeKavaluna);
    r.add("VELMORI", makeVelmori);
    r.add("VOVEZU", makeVovezu);
    r.add("EIGHT", makeEight);
    r.add("ZUDOR", makeZudor);
    r.add("SKORVATE", makeSkorvate);
    r.add("TOWERS", makeTowers);
    return r;
  }();
  return registry;
}

}  // namespace programs
