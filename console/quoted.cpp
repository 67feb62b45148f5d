/*
 * Makes outside text fit for a message by walking it one UTF-8 character at a time, copying what
 * is printable and escaping the rest.
 */
#include "console/quoted.h"

#include <cstdio>

#include "console/cp437.h"

namespace console {
namespace {

bool isControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

std::string escape(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string quoted(std::string_view text, std::size_t most) {
  std::string out;
  std::size_t shown = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Tested before a further character is taken, so 80 characters show whole and the 81st brings
    // the ellipsis.
    if (shown == most) return out + "…";
    const Utf8Character character = decodeUtf8Character(text.substr(pos));
    if (character.length == 0) {
      out += escape("\\x%02x", static_cast<unsigned char>(text[pos]));
      // One byte only, so that decoding picks up again at the very next byte.
      ++pos;
    } else if (isControl(character.codePoint)) {
      out += escape(character.length == 1 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(character.codePoint));
      pos += character.length;
    } else {
      out.append(text.substr(pos, character.length));
      pos += character.length;
    }
    ++shown;
  }
  return out;
}

std::string inQuotes(std::string_view text) {
  // Appended, not "\"" + std::string: GCC 12 at -O3 takes that for an overlapping copy.
  std::string out = "\"";
  out += quoted(text);
  out += '"';
  return out;
}

}  // namespace console
