// The names of the keys that are no character (Enter, the arrows, F1...), as
// the browser's KeyboardEvent.key gives them, and the bytes each puts into
// the console's key buffer. The page's keys and the pad's picker read them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.h"

namespace common {

struct NamedKey {
  std::string_view name;
  int code;
  bool extended;  // code 0 first, then `code`
};

// The browser's KeyboardEvent.key names, which the pad's picker uses too;
// the keypad's keys arrive under the same names (its cursor keys while Num
// Lock is off, its digits while it is on).
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", 13, false},
    {"Escape", 27, false},
    {"Esc", 27, false},
    {"Backspace", 8, false},
    {"Tab", 9, false},
    {"ArrowUp", console::keycode::kUp, true},
    {"ArrowDown", console::keycode::kDown, true},
    {"ArrowLeft", console::keycode::kLeft, true},
    {"ArrowRight", console::keycode::kRight, true},
    {"Home", console::keycode::kHome, true},
    {"End", console::keycode::kEnd, true},
    {"Insert", console::keycode::kInsert, true},
    {"Delete", console::keycode::kDelete, true},
    {"PageUp", console::keycode::kPageUp, true},
    {"PageDown", console::keycode::kPageDown, true},
    {"F1", console::keycode::kF1 + 0, true},
    {"F2", console::keycode::kF1 + 1, true},
    {"F3", console::keycode::kF1 + 2, true},
    {"F4", console::keycode::kF1 + 3, true},
    {"F5", console::keycode::kF1 + 4, true},
    {"F6", console::keycode::kF1 + 5, true},
    {"F7", console::keycode::kF1 + 6, true},
    {"F8", console::keycode::kF1 + 7, true},
    {"F9", console::keycode::kF1 + 8, true},
    {"F10", console::keycode::kF1 + 9, true},
    {"Spacebar", ' ', false},
}};

// The console's bytes for the key named `name`, or none for a name that is
// no such key.
inline std::optional<std::string> consoleKeyNamed(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != name) continue;
    if (named.extended) return console::extendedKey(named.code);
    return std::string(1, static_cast<char>(named.code));
  }
  return std::nullopt;
}

}  // namespace common
