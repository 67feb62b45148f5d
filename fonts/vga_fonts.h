// The glyphs of all 256 code page 437 codes as a VGA draws them: 8x16 for
// the text screen, 8x8 for text on the graphics screen. One byte a pixel row,
// the leftmost pixel in the high bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fonts {

using Glyph16 = std::array<std::uint8_t, 16>;
using Glyph8 = std::array<std::uint8_t, 8>;

extern const std::array<Glyph16, 256> kVga16;
extern const std::array<Glyph8, 256> kVga8;

// The code page 437 glyphs the console fonts lack or draw wrongly, drawn by
// us; `fontgen` takes them before the font's own glyph (and, for a code point
// that neither has, scales the glyph of the other font).
struct Drawn16 {
  char32_t codePoint;
  Glyph16 rows;
};
struct Drawn8 {
  char32_t codePoint;
  Glyph8 rows;
};
extern const std::vector<Drawn16> kDrawn16;
extern const std::vector<Drawn8> kDrawn8;

}  // namespace fonts
