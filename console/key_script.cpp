/*
 * Turns the text of a key script into items, one at a time. The reader checks the whole text as
 * UTF-8 when it is built, so next() decodes only well-formed characters; from there next() hands a
 * braced name to namedItem or looks up the key for a single character. parseKeyScript,
 * checkKeyScript and itemsLeft all run next() to the end, so they refuse the same scripts. A fault
 * is thrown only when the reader gets to it, so a caller that wants to know before the first key
 * is typed has to run checkKeyScript ahead.
 */
#include "console/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/quoted.h"
#include "console/typed_key.h"

namespace console {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for a negative char, which a byte of 128 or more can
  // be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const std::array<std::pair<std::string_view, std::string_view>, 5> kPlainKeys = {
    {{"enter", "\r"}, {"esc", "\x1b"}, {"backspace", "\b"}, {"tab", "\t"}, {"space", " "}}};

const std::array<std::pair<std::string_view, int>, 10> kExtendedKeys = {{{"up", keycode::kUp},
                                                                         {"down", keycode::kDown},
                                                                         {"left", keycode::kLeft},
                                                                         {"right", keycode::kRight},
                                                                         {"home", keycode::kHome},
                                                                         {"end", keycode::kEnd},
                                                                         {"insert", keycode::kInsert},
                                                                         {"delete", keycode::kDelete},
                                                                         {"pgup", keycode::kPageUp},
                                                                         {"pgdn", keycode::kPageDown}}};

// Names match in any mix of cases, and the errors quote the name as it was written.
ScriptItem namedItem(std::string_view name) {
  const std::string key = lower(name);
  for (const auto& [n, bytes] : kPlainKeys)
    if (key == n) return {ScriptItem::Kind::Key, std::string(bytes), 0.0};
  for (const auto& [n, code] : kExtendedKeys)
    if (key == n) return {ScriptItem::Kind::Key, extendedKey(code), 0.0};
  // F5 gives code 59 + 5 - 1 = 63. The end check refuses trailing characters such as "f1x"; F11
  // and up fall through to the unknown name error.
  if (key.size() >= 2 && key[0] == 'f') {
    int number = 0;
    const auto [end, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
    if (ec == std::errc() && end == key.data() + key.size() && number >= 1 && number <= 10)
      return {ScriptItem::Kind::Key, extendedKey(keycode::kF1 + number - 1), 0.0};
  }
  if (key == "capslock") return {ScriptItem::Kind::CapsLock, {}, 0.0};
  if (key == "numlock") return {ScriptItem::Kind::NumLock, {}, 0.0};
  // At least one character must follow the blank, so {wait} and {wait } end as unknown names, not
  // as bad waits.
  if (key.rfind("wait", 0) == 0 && key.size() > 5 && key[4] == ' ') {
    const std::string_view number = std::string_view(key).substr(5);
    double seconds = -1.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // Written as !(seconds >= 0.0) so that a NaN, which from_chars can read, is refused too;
    // infinity fails the upper limit. A second blank before the number is also a bad wait, as
    // from_chars skips none.
    if (ec != std::errc() || end != number.data() + number.size() || !(seconds >= 0.0) || seconds > 1e9)
      throw ConsoleError("key script: bad wait {" + quoted(name) + "}: give seconds, e.g. {wait 2.5}");
    return {ScriptItem::Kind::Wait, {}, seconds};
  }
  throw ConsoleError("key script: unknown key name {" + quoted(name) + "}");
}

}  // namespace

KeyScriptReader::KeyScriptReader(std::string text) : text_(std::move(text)) {
  if (!isValidUtf8(text_)) throw ConsoleError("key script: not valid UTF-8");
}

std::optional<ScriptItem> KeyScriptReader::next() {
  const std::string_view utf8 = text_;
  if (pos_ >= utf8.size()) return std::nullopt;
  if (utf8[pos_] == '{') {
    // A doubled brace types one "{". A "}" outside braces needs no doubling: it is read as an
    // ordinary character.
    if (pos_ + 1 < utf8.size() && utf8[pos_ + 1] == '{') {
      pos_ += 2;
      return ScriptItem{ScriptItem::Kind::Key, "{", 0.0};
    }
    const std::size_t close = utf8.find('}', pos_);
    // Positions in the errors count bytes from 1, not characters: after one two-byte letter an
    // unclosed brace is at position 3.
    if (close == std::string_view::npos)
      throw ConsoleError("key script: unclosed brace at position " + std::to_string(pos_ + 1));
    const ScriptItem item = namedItem(utf8.substr(pos_ + 1, close - pos_ - 1));
    // Moved on only once namedItem has accepted the name, so after an error the reader still
    // stands at the same item.
    pos_ = close + 1;
    return item;
  }
  const Utf8Character character = decodeUtf8Character(utf8.substr(pos_));
  const std::optional<char> key = keyForTypedCharacter(character.codePoint);
  if (!key && character.codePoint == 0)
    throw ConsoleError("key script: a NUL character at position " + std::to_string(pos_ + 1) + " cannot be typed");
  if (!key)
    throw ConsoleError("key script: the character '" + quoted(utf8.substr(pos_, character.length)) +
                       "' cannot be typed");
  pos_ += character.length;
  return ScriptItem{ScriptItem::Kind::Key, std::string(1, *key), 0.0};
}

std::size_t KeyScriptReader::itemsLeft() const {
  // Reading on a copy leaves this reader's place alone. The copy takes the text with it, and a
  // fault further on throws from here.
  KeyScriptReader rest = *this;
  std::size_t count = 0;
  while (rest.next()) ++count;
  return count;
}

std::vector<ScriptItem> parseKeyScript(std::string_view utf8) {
  KeyScriptReader reader{std::string(utf8)};
  std::vector<ScriptItem> items;
  while (std::optional<ScriptItem> item = reader.next()) items.push_back(std::move(*item));
  return items;
}

void checkKeyScript(std::string_view utf8) {
  KeyScriptReader reader{std::string(utf8)};
  while (reader.next()) {
  }
}

}  // namespace console
