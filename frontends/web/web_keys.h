// Keys from the page to the console: a KeyboardEvent's `key` (what the
// person's layout typed, so a Swedish layout's å ä ö arrive as their code
// page 437 codes) and its modifiers give the console key, a command the page
// keeps for itself, or nothing, in which case the browser has the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web {

enum class PageCommand { None, ToggleFullscreen, ToggleMute };

// The parts of a KeyboardEvent that decide what a key press does.
struct KeyEvent {
  std::string_view key;  // KeyboardEvent.key: "a", "å", "Enter", "ArrowUp", "F1", "Dead"...
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

struct KeyAction {
  PageCommand command = PageCommand::None;
  std::string key;  // the console key: one character, or code 0 and the key code
  // The browser's own use of the key (help, back, scrolling, search) is kept
  // from it: true for every key the console or the page takes.
  bool keptFromBrowser() const { return command != PageCommand::None || !key.empty(); }
  bool operator==(const KeyAction&) const = default;
};

// F11 full screen and Ctrl+M sound off and on are the page's; Enter 13, Esc
// 27, Backspace 8, Tab 9, the extended keys (arrows, Home, End, Insert,
// Delete, PgUp, PgDn, F1-F10) and each printable character code page 437
// has are the console's. Ctrl or Meta with a key (Ctrl+R, Ctrl+C, Meta+Q...)
// stays the browser's; Ctrl with Alt is AltGr and types.
KeyAction actionForKey(const KeyEvent& event);

// The lock flags as the BIOS keeps them.
std::uint8_t lockFlagsFor(bool capsLock, bool numLock);

}  // namespace web
