// Runs one program after another in the same process, on the same screen and
// speaker, handing the shared block from each to the next.
#pragma once

#include <string>

#include "console/console.h"
#include "frame/program.h"
#include "frame/shared_block.h"

namespace frame {

class ProgramHost {
 public:
  ProgramHost(console::Console& console, const ProgramRegistry& registry) : console_(console), registry_(registry) {}

  // Starts `name` with `start` as the block (empty, as from the operating
  // system, unless a test says otherwise) and follows every replacement until
  // a program ends. Throws console::ConsoleError for a program that cannot be
  // started; lets console::RunEnd through.
  void run(const std::string& name, SharedBlock start = {});

  // The program running now, or last run.
  const std::string& current() const { return current_; }
  // The program object while it runs (for checks made from a device while the
  // program waits), null between programs.
  Program* running() const { return running_; }
  const SharedBlock& block() const { return block_; }

 private:
  console::Console& console_;
  const ProgramRegistry& registry_;
  SharedBlock block_;
  std::string current_;
  Program* running_ = nullptr;
};

}  // namespace frame
