// A character typed at a keyboard (a key script, a terminal, a window, a web
// page) becomes the console key a PC keyboard gives for it: its code page 437
// code. Every front end and the key script go through here, so that they
// agree on what can be typed.
#pragma once

#include <optional>
#include <string_view>

namespace console {

// The key for `cp`, or nullopt when the PC keyboard cannot type it: a
// character code page 437 lacks (toCp437's stand-in '?' is never a key for
// it), or NUL, which a program would read as the first half of an extended
// key, swallowing the key after it.
std::optional<char> keyForTypedCharacter(char32_t cp);

// The same for the first UTF-8 character of `utf8`; nullopt also when the
// bytes there are not valid UTF-8.
std::optional<char> keyForTypedCharacter(std::string_view utf8);

}  // namespace console
