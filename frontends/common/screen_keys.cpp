/*
 * Reads a program's rows of keys from its catalogue text and turns a key's name into what the
 * console receives. screenKeys cuts the text at slashes and then at blanks, and puts ready-made
 * rows in place of the group names; the names it returns are in the form consoleKeyFor takes.
 */
#include "frontends/common/screen_keys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/keyboard.h"
#include "console/typed_key.h"
#include "frontends/common/key_names.h"
#include "program_catalogue.h"

namespace common {
namespace {

// The rows the catalogue names (programs/catalogue.txt), as the page's
// on-screen keys show them.
const std::vector<std::string> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
// A Swedish keyboard's rows of letters.
const KeyRows kLetters = {{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "å"},
                          {"a", "s", "d", "f", "g", "h", "j", "k", "l", "ö", "ä"},
                          {"z", "x", "c", "v", "b", "n", "m"}};
const std::vector<std::string> kArrows = {"ArrowLeft", "ArrowUp", "ArrowDown", "ArrowRight"};
const std::vector<std::string> kFKeys = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};

}  // namespace

KeyRows screenKeys(std::string_view program) {
  // The catalogue's rows, as the page reads them: "/" between rows, a row's
  // keys between blanks, a row named DIGITS, LETTERS, ARROWS or FKEYS.
  const catalogue::Program* entry = catalogue::programNamed(program);
  // An unknown program gets the catalogue's first entry, so that entry must stay the menu's.
  if (entry == nullptr) entry = &catalogue::kPrograms.front();
  KeyRows rows;
  std::string_view keys = entry->keys;
  while (!keys.empty()) {
    const std::size_t slash = keys.find('/');
    std::string_view row = keys.substr(0, slash);
    // Without a slash this was the last row. The case needs its own branch, since npos + 1 wraps
    // to 0 and would read the same text for ever.
    keys = slash == std::string_view::npos ? std::string_view() : keys.substr(slash + 1);
    std::vector<std::string> named;
    while (!row.empty()) {
      const std::size_t from = row.find_first_not_of(' ');
      if (from == std::string_view::npos) break;
      row.remove_prefix(from);
      // The last key has no blank after it; min turns npos into the row's length.
      const std::size_t to = std::min(row.find(' '), row.size());
      named.emplace_back(row.substr(0, to));
      row.remove_prefix(to);
    }
    // A group name counts only when alone in its row; beside other keys it is kept as a plain
    // name.
    if (named.size() == 1 && named[0] == "DIGITS") {
      rows.push_back(kDigits);
    } else if (named.size() == 1 && named[0] == "LETTERS") {
      // One name adds three rows here, so "LETTERS/Enter" gives four.
      rows.insert(rows.end(), kLetters.begin(), kLetters.end());
    } else if (named.size() == 1 && named[0] == "ARROWS") {
      rows.push_back(kArrows);
    } else if (named.size() == 1 && named[0] == "FKEYS") {
      rows.push_back(kFKeys);
    } else if (!named.empty()) {
      // Blanks separate the keys, so the space bar is spelt out in the catalogue and becomes " "
      // here.
      for (std::string& key : named)
        if (key == "Space") key = " ";
      rows.push_back(std::move(named));
    }
  }
  return rows;
}

std::string consoleKeyFor(std::string_view name, bool capsLock) {
  // Named keys go first, so Caps Lock touches only what is typed as text.
  if (std::optional<std::string> named = consoleKeyNamed(name)) return *named;
  std::string text(name);
  if (capsLock) {
    if (text == "å") text = "Å";
    if (text == "ä") text = "Ä";
    if (text == "ö") text = "Ö";
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  // One character, and only one.
  if (text.empty() || (text.size() > 1 && static_cast<unsigned char>(text[0]) < 0x80)) return {};
  // A text starting with a byte from 0x80 up gets this far at any length, as one character may
  // take several bytes; no key for it gives "".
  const std::optional<char> key = console::keyForTypedCharacter(text);
  return key ? std::string(1, *key) : std::string();
}

}  // namespace common
