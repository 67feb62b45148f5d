// The screen as text: 25 lines of UTF-8, glyphs as the code page shows them,
// trailing blanks trimmed. On the graphics screen, the characters last
// written into each text cell since it was last cleared.
#pragma once

#include <string>

#include "console/screen.h"

namespace console {

std::string screenText(const Screen& screen);
// One row (1-25), untrimmed, as UTF-8.
std::string rowText(const Screen& screen, int row);

}  // namespace console
