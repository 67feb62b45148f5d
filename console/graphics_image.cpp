// Capturing a rectangle of the graphics screen and putting it back, over the
// screen or mixed in by exclusive-or.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/errors.h"
#include "console/graphics.h"
#include "console/graphics_raster.h"

namespace console {

// Each pair of corners is sorted before it is clamped, so they may come in either order. Columns
// 310 to 330 become 310 to 319, an image 10 wide.
Image captureImage(const Screen& screen, int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kGraphicsWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kGraphicsHeight - 1);
  Image image;
  // A rectangle wholly off the screen ends with its limits crossed, say left 330 and right 319. It
  // gives an image of 0 by 0, which putImage accepts and draws nothing for.
  if (left > right || top > bottom) return image;
  image.width = right - left + 1;
  image.height = bottom - top + 1;
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) image.pixels.push_back(screen.pixel(x, y));
  return image;
}

void putImage(Screen& screen, int x, int y, const Image& image, PutMode mode) {
  // The loops index pixels by row and width, so the sizes must agree first. Negative sizes are
  // refused ahead of the product, where the cast would make them huge.
  if (image.width < 0 || image.height < 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    throw ConsoleError("image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                       " pixels holds " + std::to_string(image.pixels.size()) + " pixels");
  // Only the rows and columns that land on the screen are visited.
  const std::int64_t left = x;
  const std::int64_t top = y;
  // With x = -5 the columns start at 5; with x = 310 an image 20 wide stops before column 10. In
  // 64 bits even the lowest int can be negated.
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
  const std::int64_t endColumn = std::min<std::int64_t>(image.width, kGraphicsWidth - left);
  const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
  const std::int64_t endRow = std::min<std::int64_t>(image.height, kGraphicsHeight - top);
  bool changed = false;
  for (std::int64_t row = firstRow; row < endRow; ++row) {
    for (std::int64_t column = firstColumn; column < endColumn; ++column) {
      const std::uint8_t source = raster::colourBits(image.pixels[row * image.width + column]);
      std::uint8_t& target = screen.pixel(static_cast<int>(left + column), static_cast<int>(top + row));
      // The source has only its low two bits, so Xor touches no others: 3 ^ 1 gives 2.
      const std::uint8_t result = mode == PutMode::Xor ? static_cast<std::uint8_t>(target ^ source) : source;
      if (result != target) {
        target = result;
        changed = true;
      }
    }
  }
  // No Plotter is used here, so the version is raised by hand, once for the whole put.
  if (changed) ++screen.version;
}

}  // namespace console
