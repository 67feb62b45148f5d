// A gamepad as the programs' keyboard, one mapping for every front end: the
// d-pad types the arrows, A Enter, B Esc, X and Y J and N while the program
// asks a yes-or-no question (console::Console::yesNoAsked), and Back (Select) opens a picker of the running
// program's keys (screen_keys.h), which types the one chosen; in the menu
// Start opens it too. A front end tells the buttons that go down and types
// what comes back; a held button repeats as a held key does, through the
// front end's typematic (padHoldId names it there).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/screen_keys.h"

namespace common {

enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right };
inline constexpr int kPadButtonCount = 10;

// "A", "B", "X", "Y", "Back", "Start", "Up", "Down", "Left", "Right".
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonNamed(std::string_view name);

// The typematic's id of a held button, apart from every key's id.
inline int padHoldId(PadButton button) { return (1 << 24) + static_cast<int>(button); }

// What a button going down does.
struct PadPress {
  std::vector<std::string> keys;  // console keys, typed now and repeated while the button is held
  bool toggleCapsLock = false;    // the console's Caps Lock turns over
  bool changedPicker = false;     // the picker opened, closed or moved: show it again
};

class Gamepad {
 public:
  // `button` went down while `program` runs; `capsLock` is the console's
  // lock, `yesNoAsked` whether the program waits for a J or an N.
  PadPress press(PadButton button, const std::string& program, bool capsLock, bool yesNoAsked);
  // The running program now; a picker open for another one closes. True
  // when it did.
  bool follow(const std::string& program);

  bool pickerOpen() const { return open_; }
  // The picker's keys: the program's rows, and Esc and Caps Lock last.
  const KeyRows& pickerRows() const { return rows_; }
  std::size_t pickedRow() const { return row_; }
  std::size_t pickedColumn() const { return column_; }
  const std::string& pickedKey() const { return rows_[row_][column_]; }

  // The key a button types outside the picker in `program` ("" for none), by
  // its name as screenKeys names keys: "Enter" for A; "j" for X only while a
  // yes-or-no question is asked.
  static std::string keyNameOf(PadButton button, std::string_view program, bool yesNoAsked);

 private:
  void openFor(const std::string& program);
  void move(PadButton direction);

  bool open_ = false;
  std::string program_;  // the program the picker offers the keys of
  KeyRows rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

}  // namespace common
