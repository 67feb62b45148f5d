// A small terminal that replays what our terminal front end writes and
// shows it as a picture: text in the VGA font, block and sextant characters
// as blocks, and the images of the sixel, kitty and iTerm2 protocols. The
// tests read pictures back with it; term_picture turns captured output into
// PNG files for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/renderer.h"

namespace replay {

class ReplayTerminal {
 public:
  ReplayTerminal(int columns, int rows, int cellWidth, int cellHeight);

  // With `lineFeedReturns` a line feed also goes back to the first column
  // (as in tmux's capture-pane output).
  void feed(std::string_view bytes, bool lineFeedReturns = false);

  const render::Picture& picture() const { return picture_; }
  // The last sixel image alone, as wide and high as its raster attributes say.
  const render::Picture& lastSixel() const { return lastSixel_; }
  // What was last written into a cell: "U+XXXX fg bg" (colours as RRGGBB).
  std::string cellText(int row, int column) const;
  int sixelImages() const { return sixelImages_; }
  int otherImages() const { return otherImages_; }
  // Sixel pixels that fell outside the size their image declared.
  int sixelStrayPixels() const { return sixelStray_; }

 private:
  void putGlyph(char32_t cp);
  void csi(const std::string& params, char final);
  void sgr(const std::string& params);
  void sixel(const std::string& body);
  void kitty(const std::string& body);
  void iterm(const std::string& body);
  void placeImage(const render::Picture& image, int columns, int rows);
  void setPixel(int x, int y, std::uint32_t rgb);

  int columns_, rows_, cellWidth_, cellHeight_;
  render::Picture picture_;
  render::Picture lastSixel_;
  std::vector<std::string> cells_;
  int row_ = 0, column_ = 0;
  std::uint32_t fg_, bg_;
  int sixelImages_ = 0, otherImages_ = 0, sixelStray_ = 0;
  std::string kittyPayload_;
  std::string kittyKeys_;
};

// The pixels of a PNG file that our own writer made (8-bit RGB, no filters).
render::Picture decodeOwnPng(const std::vector<std::uint8_t>& file);
std::vector<std::uint8_t> fromBase64(std::string_view text);

}  // namespace replay
