// The one executable of the system; the seven program names are links to it.
#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/program_choice.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  const app::ProgramChoice choice = app::chooseProgram(argc, argv);
  if (!choice.error.empty()) {
    std::cerr << "kavaluna: " << choice.error << "\n";
    return 2;
  }
  if (choice.version) {
    std::cout << choice.program << " " << KAVALUNA_VERSION << "\n"
              << "Copyright 2026 KAVALUNA developers; MIT licence (the LICENSE file)\n"
              << std::flush;
    if (std::cout) return 0;
    std::cerr << "kavaluna: cannot write the version to standard output: " << std::strerror(errno) << "\n";
    return 1;
  }
  // runSystem reads the options after its argv[0], which stays the path the
  // system was started by.
  const int skipped = choice.firstOption - 1;
  argv[skipped] = argv[0];
  return app::runSystem(choice.program.c_str(), argc - skipped, argv + skipped);
}
