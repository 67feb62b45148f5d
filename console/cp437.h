// Text inside the console is code page 437, one byte a character; every edge
// (source literals, files, key input, terminal output, dumps) speaks UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

extern const std::array<char32_t, 256> kCp437ToUnicode;

// The code whose glyph is `cp`; nullopt when code page 437 has no such glyph.
// U+0020 gives 32, never 0.
std::optional<std::uint8_t> unicodeToCp437(char32_t cp);

// UTF-8 to code page 437; characters the code page lacks become '?'.
// Invalid UTF-8 bytes are taken as code page 437 bytes as they stand.
std::string toCp437(std::string_view utf8);

// Code page 437 to UTF-8, every code as its glyph (code 0 as a blank).
std::string toUtf8(std::string_view cp437);

bool isValidUtf8(std::string_view bytes);

// The bytes of the UTF-8 sequence that `lead` starts: 2 to 4 for a lead
// byte, 1 for anything else (ASCII, a continuation byte, a byte no UTF-8
// sequence starts), so that a stray byte stands alone.
std::size_t utf8SequenceLength(unsigned char lead);

// The UTF-8 character at the start of `bytes`; length 0 when the bytes there
// are not a whole, valid UTF-8 character (or there are none).
struct Utf8Character {
  std::size_t length = 0;
  char32_t codePoint = 0;
};
Utf8Character decodeUtf8Character(std::string_view bytes);

// Appends one code point to `out` as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace console

// "Välj"_cp: a source literal (UTF-8) as the console's code page 437 text.
inline std::string operator""_cp(const char* s, std::size_t n) { return console::toCp437({s, n}); }
