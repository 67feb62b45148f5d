/*
 * Text is decoded to its first code point, then takes the same code page 437 lookup as a bare code
 * point.
 */
#include "console/typed_key.h"

#include "console/cp437.h"

namespace console {

std::optional<char> keyForTypedCharacter(char32_t cp) {
  if (cp == 0) return std::nullopt;
  const auto code = unicodeToCp437(cp);
  if (!code) return std::nullopt;
  // Where char is signed, codes above 127 come out negative: å, 134, becomes -122.
  return static_cast<char>(*code);
}

std::optional<char> keyForTypedCharacter(std::string_view utf8) {
  const Utf8Character character = decodeUtf8Character(utf8);
  if (character.length == 0) return std::nullopt;
  return keyForTypedCharacter(character.codePoint);
}

}  // namespace console
