// A program of the system: a class whose members are its program-wide state
// and whose methods are its operations. The host makes one object per start
// and destroys it when the program ends or is replaced, so nothing is left
// behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "frame/shared_block.h"

namespace frame {

class Program {
 public:
  Program(console::Console& console, SharedBlock& block) : con(console), shared(block) {}
  virtual ~Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the program. It ends by returning (back to the operating system),
  // by con.end(), or by con.chain(name) to start another program.
  virtual void run() = 0;

 protected:
  console::Console& con;
  SharedBlock& shared;
};

using ProgramFactory = std::function<std::unique_ptr<Program>(console::Console&, SharedBlock&)>;

// The programs of the system by name.
class ProgramRegistry {
 public:
  void add(std::string name, ProgramFactory factory) { factories_[std::move(name)] = std::move(factory); }
  bool has(const std::string& name) const { return factories_.count(name) != 0; }
  std::unique_ptr<Program> create(const std::string& name, console::Console& console, SharedBlock& block) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ProgramFactory> factories_;
};

}  // namespace frame
