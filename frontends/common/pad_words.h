// What the front ends say of the pad, in Swedish and English: one table of
// words (pad_words.cpp), and the notes made of them.
#pragma once

#include <string>
#include <string_view>

#include "console/language.h"
#include "frontends/common/gamepad.h"

namespace common {

enum class PadWord { Pad, Keys, Choose, Types, Closes, Space };

std::string_view padWord(PadWord word, console::Language language);

// A key as a picker or a hint shows it: "Esc", "Caps Lock", "←", "Mellanslag", "s".
std::string padKeyLabel(std::string_view name, console::Language language);

// The short note a window shows in its title while the pad is in use: the
// picker's row with the chosen key in brackets while it is open, else what
// the buttons type in `program`.
std::string padNote(const Gamepad& pad, std::string_view program, console::Language language);

}  // namespace common
