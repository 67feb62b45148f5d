// Keys from the window to the console: printable characters from text input
// (so a Swedish layout's å ä ö arrive as their code page 437 codes), the
// control and extended keys from key presses, and the few keys the window
// keeps for itself, which never reach a program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

enum class WindowCommand { None, ToggleFullscreen, ToggleMute, SaveScreenshot, FastForward };

// What a key press does: a command the window keeps (F11 and Alt+Enter full
// screen, Ctrl+M sound off and on, F12 and PrintScreen a screenshot, Tab
// fast-forward while held), or the console key it types when it brings no
// text: Enter 13, Esc 27, Backspace 8, and the extended keys (code 0 and the key code): arrows, Home,
// End, Insert, Delete, PgUp, PgDn, F1-F10, and the keypad's cursor keys
// while Num Lock is off. Neither for every other key.
struct KeyDownAction {
  WindowCommand command = WindowCommand::None;
  std::string key;
  bool operator==(const KeyDownAction&) const = default;
};

KeyDownAction actionForKeyDown(SDL_Keycode key, Uint16 modifiers);

// Whether a key press is a person's answer to a question (the last screen
// of an ended run waiting to be closed): any key but a modifier or a lock,
// which a person holds or toggles on the way to something else.
bool isAnswerKey(SDL_Keycode key);

// One console key per character typed; characters code page 437 lacks are
// dropped.
std::vector<std::string> consoleKeysForText(std::string_view utf8);

// The lock flags as the BIOS keeps them, from the window system's modifiers.
std::uint8_t lockFlagsFor(Uint16 modifiers);

}  // namespace window
