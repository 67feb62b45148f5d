// One maker a program; the registry knows the programs by name through these.
#pragma once

#include <memory>

#include "frame/program.h"

namespace programs {

std::unique_ptr<frame::Program> makeKavaluna(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeVelmori(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeVovezu(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeEight(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeZudor(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeSkorvate(pc::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeTowers(pc::Console& con, frame::SharedBlock& block);

}  // namespace programs
