#include "frame/program_host.h"

#include <utility>

#include "console/quoted.h"

namespace frame {

std::unique_ptr<Program> ProgramRegistry::create(const std::string& name, console::Console& console,
                                                 SharedBlock& block) const {
  const auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  return it->second(console, block);
}

std::vector<std::string> ProgramRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& entry : factories_) out.push_back(entry.first);
  return out;
}

void ProgramHost::run(const std::string& name, SharedBlock start) {
  block_ = std::move(start);
  std::string next = name;
  for (;;) {
    current_ = next;
    console_.startProgram();
    console_.setRunningProgram(next);
    std::unique_ptr<Program> program = registry_.create(next, console_, block_);
    if (!program)
      throw console::ConsoleError("the program " + console::quoted(next) + " cannot be started: no such program");
    struct Running {  // cleared on every way out of run()
      Program*& slot;
      Running(Program*& s, Program* p) : slot(s) { slot = p; }
      ~Running() { slot = nullptr; }
    } running(running_, program.get());
    // The speaker's queue belongs to the program: whatever it left unplayed
    // goes with it, so the next program's sound starts at once and nothing
    // sounds after the end. A scripted run that stops watching (RunEnd) has
    // not ended the program and keeps its queue.
    try {
      program->run();
      console_.silence();
      return;
    } catch (const console::ProgramEnd&) {
      console_.silence();
      return;
    } catch (const console::ProgramChain& chain) {
      console_.silence();
      next = chain.name;
    } catch (const console::ConsoleError&) {
      console_.silence();
      throw;
    }
  }
}

}  // namespace frame
