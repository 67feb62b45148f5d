/*
 * Turns SDL key codes, typed text and modifier bits into what the rest of the window works with:
 * commands, console key strings and lock flags. A key press is tried first as a window command and
 * only then looked up in the tables of keys that bring no text. Characters take the other path,
 * from a text event through the UTF-8 decoder to one string each. The functions keep no state
 * between calls, so they can be called in any order.
 */
#include "frontends/window/window_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/typed_key.h"

namespace window {
namespace {

struct KeyMapping {
  SDL_Keycode key;
  int code;
  bool extended;  // code 0 first, then `code`
};

constexpr std::array<KeyMapping, 25> kKeys = {{
    {SDLK_RETURN, 13, false},
    {SDLK_KP_ENTER, 13, false},
    {SDLK_ESCAPE, 27, false},
    {SDLK_BACKSPACE, 8, false},
    {SDLK_UP, console::keycode::kUp, true},
    {SDLK_DOWN, console::keycode::kDown, true},
    {SDLK_LEFT, console::keycode::kLeft, true},
    {SDLK_RIGHT, console::keycode::kRight, true},
    {SDLK_HOME, console::keycode::kHome, true},
    {SDLK_END, console::keycode::kEnd, true},
    {SDLK_INSERT, console::keycode::kInsert, true},
    {SDLK_DELETE, console::keycode::kDelete, true},
    {SDLK_PAGEUP, console::keycode::kPageUp, true},
    {SDLK_PAGEDOWN, console::keycode::kPageDown, true},
    {SDLK_F1, console::keycode::kF1 + 0, true},
    {SDLK_F2, console::keycode::kF1 + 1, true},
    {SDLK_F3, console::keycode::kF1 + 2, true},
    {SDLK_F4, console::keycode::kF1 + 3, true},
    {SDLK_F5, console::keycode::kF1 + 4, true},
    {SDLK_F6, console::keycode::kF1 + 5, true},
    {SDLK_F7, console::keycode::kF1 + 6, true},
    {SDLK_F8, console::keycode::kF1 + 7, true},
    {SDLK_F9, console::keycode::kF1 + 8, true},
    {SDLK_F10, console::keycode::kF1 + 9, true},
}};

// With Num Lock off the keypad is a second set of cursor keys, as on a PC.
constexpr std::array<KeyMapping, 10> kKeypadCursorKeys = {{
    {SDLK_KP_8, console::keycode::kUp, true},
    {SDLK_KP_2, console::keycode::kDown, true},
    {SDLK_KP_4, console::keycode::kLeft, true},
    {SDLK_KP_6, console::keycode::kRight, true},
    {SDLK_KP_7, console::keycode::kHome, true},
    {SDLK_KP_1, console::keycode::kEnd, true},
    {SDLK_KP_9, console::keycode::kPageUp, true},
    {SDLK_KP_3, console::keycode::kPageDown, true},
    {SDLK_KP_0, console::keycode::kInsert, true},
    {SDLK_KP_PERIOD, console::keycode::kDelete, true},
}};

// An extended key is built by console::extendedKey; a plain one is a single byte, so Esc becomes a
// one-character string holding 27.
std::string keyText(const KeyMapping& mapping) {
  return mapping.extended ? console::extendedKey(mapping.code) : std::string(1, static_cast<char>(mapping.code));
}

// The first match wins. Enter is a command only with Alt; without it the result is None and the
// key goes on to type 13. KMOD_ALT and KMOD_CTRL cover the left and right keys alike.
WindowCommand commandFor(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return WindowCommand::ToggleFullscreen;
  if (ctrl && key == SDLK_m) return WindowCommand::ToggleMute;
  if (key == SDLK_F12 || key == SDLK_PRINTSCREEN) return WindowCommand::SaveScreenshot;
  if (key == SDLK_TAB) return WindowCommand::FastForward;
  return WindowCommand::None;
}

std::string consoleKeyFor(SDL_Keycode key, Uint16 modifiers) {
  for (const KeyMapping& mapping : kKeys)
    if (mapping.key == key) return keyText(mapping);
  // With Num Lock on, the keypad's digits arrive as text input, so mapping them here as well would
  // type two keys for one press.
  if ((modifiers & KMOD_NUM) == 0)
    for (const KeyMapping& mapping : kKeypadCursorKeys)
      if (mapping.key == key) return keyText(mapping);
  return {};
}

}  // namespace

KeyDownAction actionForKeyDown(SDL_Keycode key, Uint16 modifiers) {
  const WindowCommand command = commandFor(key, modifiers);
  // The key stays empty beside a command, so one press cannot both run a command and type.
  if (command != WindowCommand::None) return KeyDownAction{command, {}};
  return KeyDownAction{WindowCommand::None, consoleKeyFor(key, modifiers)};
}

bool isAnswerKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_UNKNOWN: return false;
    default: return true;
  }
}

std::vector<std::string> consoleKeysForText(std::string_view utf8) {
  std::vector<std::string> keys;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = console::decodeUtf8Character(utf8.substr(pos)).length;
    if (const auto key = console::keyForTypedCharacter(utf8.substr(pos))) keys.emplace_back(1, *key);
    // A decoded length of 0 still moves on one byte, or the loop would never end. For "aå", three
    // bytes, pos goes 0, 1, 3.
    pos += length == 0 ? 1 : length;
  }
  return keys;
}

std::uint8_t lockFlagsFor(Uint16 modifiers) {
  // Built from zero on each call: Caps Lock and Num Lock are the only modifiers carried over, and
  // a lock that is off leaves its bit clear.
  std::uint8_t flags = 0;
  if (modifiers & KMOD_CAPS) flags |= console::kCapsLockBit;
  if (modifiers & KMOD_NUM) flags |= console::kNumLockBit;
  return flags;
}

}  // namespace window
