#include "frontends/web/web_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "frontends/common/key_names.h"

namespace web {
namespace {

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
  if (std::optional<std::string> named = common::consoleKeyNamed(event.key)) {
    // Alt with a key is the browser's (Alt+Left goes back, Alt+F4 closes).
    if (event.alt && !event.ctrl) return {};
    return KeyAction{PageCommand::None, *named};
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
