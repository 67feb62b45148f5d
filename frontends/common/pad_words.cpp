/*
 * Turns key names and the pad's state into the short texts a window shows. padNote takes one of
 * two paths, the open picker's row or the list of what the buttons type, and names longer than one
 * character get their wording from padKeyLabel, which asks the word table first.
 */
#include "frontends/common/pad_words.h"

#include "frontends/common/words.h"

namespace common {
namespace {

// The word of a key's label, for the keys whose name is not their label.
const std::string* keyLabel(std::string_view name, console::Language language) {
  if (name == " ") return &word("space", language);
  if (name == "Escape") return &word("key_escape", language);
  if (name == "CapsLock") return &word("key_caps_lock", language);
  if (name == "Backspace") return &word("key_backspace", language);
  if (name == "ArrowLeft") return &word("key_left", language);
  if (name == "ArrowUp") return &word("key_up", language);
  if (name == "ArrowDown") return &word("key_down", language);
  if (name == "ArrowRight") return &word("key_right", language);
  return nullptr;
}

}  // namespace

std::string padKeyLabel(std::string_view name, console::Language language) {
  const std::string* label = keyLabel(name, language);
  // A name without a word of its own, such as "Enter" or "F1", gives null above and is shown as it
  // came.
  return label ? *label : std::string(name);
}

std::string padNote(const Gamepad& pad, std::string_view program, bool yesNoAsked, console::Language language) {
  std::string note;
  if (pad.pickerOpen()) {
    note += word("pad_choose", language);
    note += ':';
    const auto& row = pad.pickerRows()[pad.pickedRow()];
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string label = padKeyLabel(row[i], language);
      note += i == pad.pickedColumn() ? " [" + label + "]" : " " + label;
    }
    note += "; A ";
    note += word("pad_types", language);
    note += ", B ";
    note += word("pad_closes", language);
    return note;
  }
  note += word("pad", language);
  note += ':';
  for (PadButton button : {PadButton::A, PadButton::B, PadButton::X, PadButton::Y}) {
    const std::string name = Gamepad::keyNameOf(button, program, yesNoAsked);
    // A button that types nothing here is left out together with its comma.
    if (name.empty()) continue;
    note += ' ';
    note += padButtonName(button);
    note += ' ';
    // A one-letter name is shown as its capital without asking the table: 's' is 115 - 97 + 65 =
    // 83, 'S'.
    note += name.size() == 1 ? std::string(1, static_cast<char>(name[0] - 'a' + 'A')) : padKeyLabel(name, language);
    note += ',';
  }
  // Each button's entry ends in a comma, so Back simply closes the list.
  note += " Back ";
  note += word("pad_keys", language);
  return note;
}

}  // namespace common
