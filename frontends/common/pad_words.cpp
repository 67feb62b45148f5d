#include "frontends/common/pad_words.h"

#include <array>

namespace common {
namespace {

struct Words {
  std::string_view swedish;
  std::string_view english;
};

// In PadWord's order.
constexpr std::array<Words, 6> kWords = {{
    {"handkontroll", "pad"},
    {"tangenter", "keys"},
    {"välj", "choose"},
    {"skriver", "types"},
    {"stänger", "closes"},
    {"Mellanslag", "Space"},
}};

struct Label {
  std::string_view name;
  std::string_view label;
};

constexpr std::array<Label, 7> kLabels = {{
    {"Escape", "Esc"},
    {"CapsLock", "Caps Lock"},
    {"Backspace", "⌫"},
    {"ArrowLeft", "←"},
    {"ArrowUp", "↑"},
    {"ArrowDown", "↓"},
    {"ArrowRight", "→"},
}};

}  // namespace

std::string_view padWord(PadWord word, console::Language language) {
  const Words& words = kWords[static_cast<std::size_t>(word)];
  return language == console::Language::English ? words.english : words.swedish;
}

std::string padKeyLabel(std::string_view name, console::Language language) {
  if (name == " ") return std::string(padWord(PadWord::Space, language));
  for (const Label& label : kLabels)
    if (label.name == name) return std::string(label.label);
  return std::string(name);
}

std::string padNote(const Gamepad& pad, std::string_view program, console::Language language) {
  std::string note;
  if (pad.pickerOpen()) {
    note += padWord(PadWord::Choose, language);
    note += ':';
    const auto& row = pad.pickerRows()[pad.pickedRow()];
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string label = padKeyLabel(row[i], language);
      note += i == pad.pickedColumn() ? " [" + label + "]" : " " + label;
    }
    note += "; A ";
    note += padWord(PadWord::Types, language);
    note += ", B ";
    note += padWord(PadWord::Closes, language);
    return note;
  }
  note += padWord(PadWord::Pad, language);
  note += ':';
  for (PadButton button : {PadButton::A, PadButton::B, PadButton::X, PadButton::Y}) {
    const std::string name = Gamepad::keyNameOf(button, program);
    if (name.empty()) continue;
    note += ' ';
    note += padButtonName(button);
    note += ' ';
    note += name.size() == 1 ? std::string(1, static_cast<char>(name[0] - 'a' + 'A')) : padKeyLabel(name, language);
    note += ',';
  }
  note += " Back ";
  note += padWord(PadWord::Keys, language);
  return note;
}

}  // namespace common
