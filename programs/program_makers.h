// One maker a program; the registry knows the programs by name through these.
#pragma once

#include <memory>

#include "frame/program.h"

namespace programs {

std::unique_ptr<frame::Program> makeKavaluna(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeVelmori(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeVovezu(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeEight(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeZudor(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeSkorvate(console::Console& con, frame::SharedBlock& block);
std::unique_ptr<frame::Program> makeTowers(console::Console& con, frame::SharedBlock& block);

}  // namespace programs
