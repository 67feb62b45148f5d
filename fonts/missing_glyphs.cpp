// Glyphs of code page 437 that Debian's Uni2 VGA console fonts do not hold.
#include "fonts/vga_fonts.h"

namespace fonts {

const std::vector<Drawn16> kDrawn16 = {};
const std::vector<Drawn8> kDrawn8 = {};

}  // namespace fonts
