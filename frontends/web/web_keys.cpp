#include "frontends/web/web_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/keyboard.h"

namespace web {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
  bool extended;  // code 0 first, then `code`
};

// KeyboardEvent.key names; the keypad's keys arrive under the same names
// (its cursor keys while Num Lock is off, its digits while it is on).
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

// One character of UTF-8, or nothing.
bool oneCharacter(std::string_view utf8) {
  if (utf8.empty()) return false;
  std::size_t end = 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  return end == utf8.size();
}

}  // namespace

KeyAction actionForKey(const KeyEvent& event) {
  const bool shortcut = event.meta || (event.ctrl && !event.alt);
  if (event.key == "F11" && !shortcut && !event.alt) return KeyAction{PageCommand::ToggleFullscreen, {}};
  if (event.ctrl && !event.alt && !event.meta && (event.key == "m" || event.key == "M"))
    return KeyAction{PageCommand::ToggleMute, {}};
  if (shortcut) return {};
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != event.key) continue;
    // Alt with a key is the browser's (Alt+Left goes back, Alt+F4 closes).
    if (event.alt && !event.ctrl) return {};
    return KeyAction{PageCommand::None,
                     named.extended ? console::extendedKey(named.code) : std::string(1, static_cast<char>(named.code))};
  }
  if (!oneCharacter(event.key)) return {};  // "Dead", "Shift", "CapsLock", "Unidentified"...
  const std::string code = console::toCp437(event.key);
  // The code page's stand-in for a character it lacks is '?'; a typed '?' stays.
  if (code.size() != 1 || (code == "?" && event.key != "?")) return {};
  const auto byte = static_cast<unsigned char>(code[0]);
  if (byte < 32 || byte == 127) return {};
  return KeyAction{PageCommand::None, code};
}

std::uint8_t lockFlagsFor(bool capsLock, bool numLock) {
  return static_cast<std::uint8_t>((capsLock ? console::kCapsLockBit : 0) | (numLock ? console::kNumLockBit : 0));
}

}  // namespace web
