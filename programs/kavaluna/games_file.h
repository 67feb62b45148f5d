// GAMES.FIL, the menu's label file: a count, then that many labels.
#pragma once

#include <string>
#include <vector>

#include "console/field_reader.h"

namespace kavaluna {

inline constexpr const char* kGamesFileName = "GAMES.FIL";

// The labels in the order of `reader`'s file. Throws console::ConsoleError, naming
// the file and the fault, for a count that is not a whole number from 0 to
// 32767, fewer labels than the count, or a label that is not text.
std::vector<std::string> readMenuLabels(console::FieldReader reader);

}  // namespace kavaluna
