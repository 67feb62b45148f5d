// What the front ends say of the pad, made of the front ends' words
// (data/words.txt).
#pragma once

#include <string>
#include <string_view>

#include "console/language.h"
#include "frontends/common/gamepad.h"

namespace common {

// A key as a picker or a hint shows it: "Esc", "Caps Lock", "←", "Mellanslag", "s".
std::string padKeyLabel(std::string_view name, console::Language language);

// The short note a window shows in its title while the pad is in use: the
// picker's row with the chosen key in brackets while it is open, else what
// the buttons type in `program` (`yesNoAsked`: while it asks a yes-or-no
// question).
std::string padNote(const Gamepad& pad, std::string_view program, bool yesNoAsked, console::Language language);

}  // namespace common
