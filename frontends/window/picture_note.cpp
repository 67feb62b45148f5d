/*
 * Draws a one-line note straight into a picture's pixels: first a dark band as wide as the text
 * that fits plus its margins, then the glyphs over it.
 */
#include "frontends/window/picture_note.h"

#include <algorithm>

#include "console/cp437.h"
#include "fonts/vga_fonts.h"

namespace window {
namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kMargin = 4;
constexpr std::uint32_t kBand = 0x202020;
constexpr std::uint32_t kInk = 0xFFFF55;  // the console's yellow

}  // namespace

void drawPictureNote(render::Picture& picture, const std::string& utf8) {
  // The band is 16 + 2 * 4 = 24 rows high, so a lower picture is left untouched rather than
  // written past its end.
  if (utf8.empty() || picture.width <= 0 || picture.height < kGlyphHeight + 2 * kMargin) return;
  const std::string text = console::toCp437(utf8);
  // A picture 640 wide has room for (640 - 8) / 8 = 79 characters.
  const int fits = std::max(0, (picture.width - 2 * kMargin) / kGlyphWidth);
  const int shown = std::min(static_cast<int>(text.size()), fits);
  // The minimum matters for a picture narrower than the two margins, where the band would
  // otherwise run past the row.
  const int bandWidth = std::min(picture.width, shown * kGlyphWidth + 2 * kMargin);
  for (int y = 0; y < kGlyphHeight + 2 * kMargin; ++y)
    for (int x = 0; x < bandWidth; ++x) picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = kBand;
  for (int i = 0; i < shown; ++i) {
    // Without the unsigned cast, codes above 127 could become negative indexes.
    const fonts::Glyph16& glyph = fonts::kVga16[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int bit = 0; bit < kGlyphWidth; ++bit)
        if (glyph[static_cast<std::size_t>(row)] & (0x80 >> bit))
          picture.pixels[static_cast<std::size_t>(kMargin + row) * picture.width + kMargin + i * kGlyphWidth + bit] =
              kInk;
  }
}

}  // namespace window
