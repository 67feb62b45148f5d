/*
 * Copies the pixel lines of some text rows into an RGB picture, encodes it as PNG and wraps it in
 * the terminal's inline image sequence.
 */
#include "frontends/terminal/iterm_image.h"

#include "frontends/terminal/base64.h"
#include "render/renderer.h"

namespace terminal {

std::string itermImage(const console::Screen& screen, int firstRow, int endRow, int columns) {
  render::Picture band;
  band.width = console::kGraphicsWidth;
  band.height = (endRow - firstRow) * 8;
  band.pixels.reserve(static_cast<std::size_t>(band.width) * band.height);
  for (int y = firstRow * 8; y < endRow * 8; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x) band.pixels.push_back(screen.graphicsRgb(screen.pixel(x, y) & 3));
  const std::vector<std::uint8_t> png = render::pngBytes(band);
  // `size` counts the PNG's bytes before Base64, while width and height are in cells;
  // preserveAspectRatio=0 makes the image fill them exactly.
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(columns) +
         ";height=" + std::to_string(endRow - firstRow) + ";preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) +
         "\x07";
}

}  // namespace terminal
