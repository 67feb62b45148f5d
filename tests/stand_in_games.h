// Runs the real menu and rules viewer with the four games (and, if asked, the
// viewer) replaced by stand-ins that note what they were handed and end, so
// tests can see where a choice leads and with which block, whatever state
// the games themselves are in.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "frame/program.h"
#include "frame/program_host.h"
#include "programs/program_makers.h"
#include "tests/harness.h"

namespace testing_harness {

struct Arrival {
  bool arrived = false;
  std::string program;
  frame::SharedBlock block;
  console::ScreenMode mode = console::ScreenMode::Text;
};

class StandIn final : public frame::Program {
 public:
  StandIn(console::Console& console, frame::SharedBlock& block, std::string name, Arrival& arrival)
      : Program(console, block), name_(std::move(name)), arrival_(arrival) {}
  void run() override { arrival_ = Arrival{true, name_, shared, con.mode()}; }

 private:
  std::string name_;
  Arrival& arrival_;
};

enum class Viewer { Real, StandIn };

// Runs `program` on `run`'s console until a stand-in is reached, a program
// ends, or the script is used up. A console error is kept in `error`.
inline Arrival runToStandIn(ScriptedRun& run, const std::string& program, frame::SharedBlock block = {},
                            Viewer viewer = Viewer::Real, std::string* error = nullptr) {
  Arrival arrival;
  frame::ProgramRegistry registry;
  registry.add("KAVALUNA", programs::makeKavaluna);
  std::array<std::string, 5> standIns = {"VOVEZU", "EIGHT", "ZUDOR", "SKORVATE", "VELMORI"};
  for (const std::string& name : standIns) {
    if (name == "VELMORI" && viewer == Viewer::Real) {
      registry.add(name, programs::makeVelmori);
      continue;
    }
    registry.add(name, [name, &arrival](console::Console& c, frame::SharedBlock& b) {
      return std::make_unique<StandIn>(c, b, name, arrival);
    });
  }
  frame::ProgramHost host(run.console(), registry);
  try {
    host.run(program, std::move(block));
  } catch (const console::RunEnd&) {
  } catch (const console::ConsoleError& e) {
    if (error) *error = e.what();
  }
  return arrival;
}

}  // namespace testing_harness
