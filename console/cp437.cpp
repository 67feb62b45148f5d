/*
 * Converts text between UTF-8 and code page 437 and checks UTF-8. Both toCp437() and isValidUtf8()
 * step through their input with decodeUtf8Character(), whose length of 0 marks a bad byte: the
 * first copies that byte and goes on, the second gives up. The way back needs no search, as each
 * byte indexes kCp437ToUnicode directly.
 */
#include "console/cp437.h"

#include <unordered_map>

namespace console {
namespace {

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Counting down lets the lowest code win when several share a character. Code 0 is left out,
    // so its blank cannot take the place of 32.
    for (int code = 255; code >= 1; --code) map[kCp437ToUnicode[code]] = static_cast<std::uint8_t>(code);
    return map;
  }();
  return table;
}

}  // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

Utf8Character decodeUtf8Character(std::string_view s) {
  if (s.empty()) return {};
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return {1, b0};
  const std::size_t len = utf8SequenceLength(b0);
  if (len == 1 || len > s.size()) return {};
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A4 gives 3,
  // then 3 * 64 + 0x24 = 0xE4.
  char32_t cp = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, this rejects characters written with more bytes than they need: C0 80
  // decodes to 0, below the 0x80 that two bytes require.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {len, cp};
}

std::optional<std::uint8_t> unicodeToCp437(char32_t cp) {
  // Printable ASCII skips the table. Control codes and 0x7F are looked up first, and only 0x7F can
  // then end as nullopt.
  if (cp < 0x80 && cp >= 0x20 && cp != 0x7F) return static_cast<std::uint8_t>(cp);
  const auto& table = reverseTable();
  if (auto it = table.find(cp); it != table.end()) return it->second;
  if (cp < 0x20) return static_cast<std::uint8_t>(cp);  // control bytes pass as their codes
  return std::nullopt;
}

std::string toCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Character character = decodeUtf8Character(utf8.substr(pos));
    if (character.length == 0) {
      out.push_back(utf8[pos]);
      ++pos;
      continue;
    }
    pos += character.length;
    const auto code = unicodeToCp437(character.codePoint);
    out.push_back(code ? static_cast<char>(*code) : '?');
  }
  return out;
}

// The code point is not checked, so surrogates or values above 0x10FFFF must be kept out by the
// caller.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string toUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // Without the unsigned cast, codes from 128 up could become negative and index outside the
  // table.
  for (char c : cp437) appendUtf8(out, kCp437ToUnicode[static_cast<unsigned char>(c)]);
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t len = decodeUtf8Character(bytes.substr(pos)).length;
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

}  // namespace console
