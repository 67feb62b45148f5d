#include "frame/program.h"
#include "programs/program_makers.h"

namespace frame {

const ProgramRegistry& systemPrograms() {
  static const ProgramRegistry registry = [] {
    ProgramRegistry r;
    r.add("KAVALUNA", programs::makeKavaluna);
    r.add("VELMORI", programs::makeVelmori);
    r.add("VOVEZU", programs::makeVovezu);
    r.add("EIGHT", programs::makeEight);
    r.add("ZUDOR", programs::makeZudor);
    r.add("SKORVATE", programs::makeSkorvate);
    r.add("TOWERS", programs::makeTowers);
    return r;
  }();
  return registry;
}

}  // namespace frame
