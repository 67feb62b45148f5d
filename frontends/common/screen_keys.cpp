#include "frontends/common/screen_keys.h"

#include <array>
#include <optional>

#include "console/keyboard.h"
#include "console/typed_key.h"

namespace common {
namespace {

// The same sets as the page's on-screen keys (frontends/web/page.js, KEYS_OF).
const std::vector<std::string> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
// A Swedish keyboard's rows of letters.
const KeyRows kLetters = {{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "å"},
                          {"a", "s", "d", "f", "g", "h", "j", "k", "l", "ö", "ä"},
                          {"z", "x", "c", "v", "b", "n", "m"}};
const std::vector<std::string> kArrows = {"ArrowLeft", "ArrowUp", "ArrowDown", "ArrowRight"};
const std::vector<std::string> kFKeys = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
const std::vector<std::string> kTyping = {"Backspace", " ", "Enter"};

KeyRows withLetters(KeyRows rows) {
  rows.insert(rows.end(), kLetters.begin(), kLetters.end());
  rows.push_back(kTyping);
  return rows;
}

struct NamedKey {
  std::string_view name;
  int code;
  bool extended;  // code 0 first, then `code`
};

constexpr std::array<NamedKey, 17> kNamedKeys = {{
    {"Enter", 13, false},
    {"Escape", 27, false},
    {"Backspace", 8, false},
    {"ArrowUp", console::keycode::kUp, true},
    {"ArrowDown", console::keycode::kDown, true},
    {"ArrowLeft", console::keycode::kLeft, true},
    {"ArrowRight", console::keycode::kRight, true},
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
}};

}  // namespace

KeyRows screenKeys(std::string_view program) {
  if (program == "VELMORI") return {kDigits, {"j", "n", " ", "Enter"}};
  if (program == "VOVEZU") return withLetters({kDigits});
  if (program == "EIGHT") return {{"s", "d", "a", "h", "r", "k", "j", "n"}, {" ", "Enter"}};
  if (program == "ZUDOR") return withLetters({{"1", "2", "j", "n"}, kArrows});
  if (program == "SKORVATE") return withLetters({kArrows, kFKeys});
  if (program == "TOWERS") return {kDigits, {"Backspace", "Enter"}};
  return {kDigits, {"Enter"}};
}

std::string consoleKeyFor(std::string_view name, bool capsLock) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != name) continue;
    if (named.extended) return console::extendedKey(named.code);
    return std::string(1, static_cast<char>(named.code));
  }
  std::string text(name);
  if (capsLock) {
    if (text == "å") text = "Å";
    if (text == "ä") text = "Ä";
    if (text == "ö") text = "Ö";
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  // One character, and only one.
  if (text.empty() || (text.size() > 1 && static_cast<unsigned char>(text[0]) < 0x80)) return {};
  const std::optional<char> key = console::keyForTypedCharacter(text);
  return key ? std::string(1, *key) : std::string();
}

}  // namespace common
