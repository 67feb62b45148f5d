// GAMES.FIL, the menu's label file: a count, then that many labels.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace kavaluna {

inline constexpr const char* kGamesFileName = "GAMES.FIL";

// The file the menu reads: the one named with --games-file, else the first
// GAMES.FIL found in the current directory, beside the executable, or in the
// installed data directory. Throws pc::ConsoleError when there is none.
std::string findGamesFile(const pc::ConsoleOptions& options);

// The labels in file order. Throws pc::ConsoleError, naming the file and the
// fault, for a file that cannot be read, a count that is not a whole number
// from 0 up, fewer labels than the count, or a label that is not text.
std::vector<std::string> readMenuLabels(const std::string& path);

}  // namespace kavaluna
