// Drawing strings, one a line, drawn one after another on one graphics
// screen, the pen and colour carried over as a program carries them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/errors.h"
#include "console/graphics.h"
#include "fuzz/check.h"

namespace {

// Splits the input at line ends and draws each piece on one screen, taking a copy of the pixels
// and the pen before each call. When drawString throws ConsoleError, both must still equal the
// copies. The pen's ranges are checked after every piece, refused or drawn, while the pixel values
// are checked once, after the last piece.
struct Pen {
  int x = 0;
  int y = 0;
  int colour = 0;
  bool operator==(const Pen&) const = default;
};

Pen penOf(const console::Screen& screen) { return {screen.penX, screen.penY, screen.penColour}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto screen = std::make_unique<console::Screen>();
  screen->mode = console::ScreenMode::Graphics;
  screen->columns = console::kGraphicsColumns;
  // Allocated once and overwritten for each string, which keeps a whole screen of pixels off the
  // stack.
  const auto pixelsBefore = std::make_unique<decltype(console::Screen::pixels)>();
  for (const std::string_view text : fuzz::pieces(input, '\n')) {
    *pixelsBefore = screen->pixels;
    const Pen penBefore = penOf(*screen);
    try {
      console::drawString(*screen, text);
    } catch (const console::ConsoleError&) {
      fuzz::check(screen->pixels == *pixelsBefore, "a malformed string draws nothing");
      fuzz::check(penOf(*screen) == penBefore, "a malformed string leaves the pen as it was");
    }
    // Read again after the try block, so a refused string goes through the range checks too.
    const Pen pen = penOf(*screen);
    fuzz::check(pen.colour >= 0 && pen.colour <= 3, "the pen colour is 0-3");
    fuzz::check(pen.x >= -32768 && pen.x <= 32767 && pen.y >= -32768 && pen.y <= 32767, "the pen stays within 16 bits");
  }
  fuzz::check(std::all_of(screen->pixels.begin(), screen->pixels.end(), [](std::uint8_t p) { return p <= 3; }),
              "every pixel holds a colour 0-3");
  return 0;
}
