/*
 * Parses a stream of terminal output and paints it into one pixel picture, while keeping a text
 * record of each cell beside it. feed splits the bytes into control sequences, strings and UTF-8
 * characters and hands each to its handler; these share the cursor and, for text, the current
 * colours. Text goes through putGlyph, while sixel data is drawn pixel by pixel and kitty and
 * iTerm2 images are decoded first and then scaled by placeImage. All drawing except whole-screen
 * clearing ends in setPixel, which does the clipping. Cursor, colours and a half-received kitty
 * image last from one feed call to the next.
 */
#include "tools/term_picture/replay_terminal.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "console/cp437.h"
#include "console/screen.h"
#include "fonts/vga_fonts.h"

namespace replay {
namespace {

constexpr std::uint32_t kDefaultFg = 0xAAAAAA;
constexpr std::uint32_t kDefaultBg = 0x000000;
// ANSI numbers colours with red in bit 0 and blue in bit 2, the PC palette the other way round, so
// the table swaps those bits: ANSI 3 (red and green) becomes PC 6. Bit 3, brightness, is added by
// the callers.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// An empty field counts as 0, so ";5" gives 0 and 5, but empty text gives an empty list and a
// trailing separator adds nothing. Callers therefore check the size before they index.
std::vector<int> numbers(const std::string& text, char separator = ';') {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) out.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  return out;
}

// Sub-block masks of the block characters: quadrants as 2x2, sextants as 2x3.
bool blockMask(char32_t cp, int& mask, int& partRows) {
  // The order matters: a character's index is its mask, with bit 0 top left, bit 1 top right, bit
  // 2 bottom left and bit 3 bottom right. ▚ stands at 9 = 1 + 8, top left and bottom right. The
  // space at index 0 makes a blank count as a block with nothing lit.
  static const std::u32string kQuadrants = U" ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█";
  const auto q = kQuadrants.find(cp);
  if (q != std::u32string::npos) {
    mask = static_cast<int>(q);
    partRows = 2;
    return true;
  }
  if (cp >= 0x1FB00 && cp <= 0x1FB3B) {
    // Sextants are numbered by mask from 1, but leave out 21 and 42, the left and right halves,
    // which already exist as ▌ and ▐. Each step past a gap adds one: U+1FB14 gives 21 and so 22,
    // and the last, U+1FB3B, gives 60 and ends at 62.
    int m = static_cast<int>(cp - 0x1FB00) + 1;
    if (m >= 21) ++m;
    if (m >= 42) ++m;
    mask = m;
    partRows = 3;
    return true;
  }
  return false;
}

}  // namespace

// Gathers six bits a character and emits a byte whenever eight are there. Characters outside the
// alphabet, such as line breaks and the = padding, are skipped. "QQ==" gives 16 and 16, twelve
// bits worth 1040; 1040 >> 4 is 65, and the four bits left over are dropped.
std::vector<std::uint8_t> fromBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z')
      digit = c - 'A';
    else if (c >= 'a' && c <= 'z')
      digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      digit = c - '0' + 52;
    else if (c == '+')
      digit = 62;
    else if (c == '/')
      digit = 63;
    else
      continue;
    // Bits already emitted stay in value and drift off the top; the cast to a byte below cuts them
    // away, so value needs no clearing.
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(value >> bits));
    }
  }
  return out;
}

// Walks the chunks for the size and the packed data, then unpacks everything at once. Checksums
// are not checked. Data that does not unpack to exactly the size the header calls for gives an
// empty picture, which placeImage ignores.
render::Picture decodeOwnPng(const std::vector<std::uint8_t>& file) {
  render::Picture picture;
  std::vector<std::uint8_t> packed;
  const auto be = [&](std::size_t at) {
    return (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) | (std::uint32_t{file[at + 2]} << 8) |
           file[at + 3];
  };
  // Skips the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data and a
  // 4-byte checksum, hence the 12 bytes beyond length.
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint32_t length = be(at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (at + 12 + length > file.size()) break;
    if (type == "IHDR") {
      picture.width = static_cast<int>(be(at + 8));
      picture.height = static_cast<int>(be(at + 12));
    } else if (type == "IDAT") {
      // The compressed stream may be spread over several IDAT chunks and only unpacks once they
      // are joined in order.
      packed.insert(packed.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(picture.height) *
                                (1 + 3 * static_cast<std::size_t>(picture.width)));
  uLongf size = raw.size();
  if (raw.empty() || uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size())
    return {};
  for (int y = 0; y < picture.height; ++y) {
    // The + 1 steps over the filter byte that starts each row; the pixels are taken as they are,
    // so only unfiltered rows come out right.
    const std::uint8_t* row = &raw[static_cast<std::size_t>(y) * (1 + 3 * static_cast<std::size_t>(picture.width)) + 1];
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back((std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) |
                               row[3 * x + 2]);
  }
  return picture;
}

ReplayTerminal::ReplayTerminal(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns), rows_(rows), cellWidth_(cellWidth), cellHeight_(cellHeight), fg_(kDefaultFg), bg_(kDefaultBg) {
  picture_.width = columns * cellWidth;
  picture_.height = rows * cellHeight;
  picture_.pixels.assign(static_cast<std::size_t>(picture_.width) * picture_.height, kDefaultBg);
  // Same format as putGlyph writes, with the default colours; a change to one needs the other
  // changed too.
  cells_.assign(static_cast<std::size_t>(columns) * rows, "U+0020 AAAAAA 000000");
}

std::string ReplayTerminal::cellText(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return "outside";
  return cells_[static_cast<std::size_t>(row) * columns_ + column];
}

// Drops pixels outside the picture, so images and sixels may run over the edge without their
// callers checking.
void ReplayTerminal::setPixel(int x, int y, std::uint32_t rgb) {
  if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height)
    picture_.pixels[static_cast<std::size_t>(y) * picture_.width + x] = rgb;
}

// After the last column the cursor stands at columns_, and further characters are dropped until
// something moves it back. The row needs no check, since the code that moves it keeps it in range.
void ReplayTerminal::putGlyph(char32_t cp) {
  if (column_ >= columns_) return;  // no wrapping: our output never needs it
  const int x0 = column_ * cellWidth_;
  const int y0 = row_ * cellHeight_;
  char text[40];
  std::snprintf(text, sizeof text, "U+%04X %06X %06X", static_cast<unsigned>(cp), fg_ & 0xFFFFFF, bg_ & 0xFFFFFF);
  cells_[static_cast<std::size_t>(row_) * columns_ + column_] = text;
  int mask = 0;
  int partRows = 0;
  const bool block = blockMask(cp, mask, partRows);
  // A character that is neither a block nor in code page 437 is painted as plain background, yet
  // its code point is still recorded in cells_.
  const auto glyph = block ? std::optional<std::uint8_t>{} : console::unicodeToCp437(cp);
  for (int y = 0; y < cellHeight_; ++y) {
    for (int x = 0; x < cellWidth_; ++x) {
      bool lit = false;
      if (block) {
        // The edges are rounded: with 16 pixel rows and three parts they fall at 17 / 3 = 5 and 33
        // / 3 = 11, so the parts are 5, 6 and 5 rows high.
        int partRow = 0;  // sub-block rows split as the composer splits them
        while (partRow + 1 < partRows && y >= (cellHeight_ * (partRow + 1) + partRows / 2) / partRows) ++partRow;
        const int part = partRow * 2 + (x * 2 / cellWidth_);
        lit = (mask >> part) & 1;
      } else if (glyph) {
        // Scales the 8x16 font to the cell by picking the nearest source row and column; bit 7 is
        // the leftmost pixel. An 8x16 cell maps one to one.
        lit = (fonts::kVga16[*glyph][y * 16 / cellHeight_] >> (7 - x * 8 / cellWidth_)) & 1;
      }
      setPixel(x0 + x, y0 + y, lit ? fg_ : bg_);
    }
  }
  ++column_;
}

void ReplayTerminal::sgr(const std::string& params) {
  const std::vector<int> n = numbers(params);
  for (std::size_t i = 0; i < n.size(); ++i) {
    if ((n[i] == 38 || n[i] == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      (n[i] == 38 ? fg_ : bg_) = (static_cast<std::uint32_t>(n[i + 2]) << 16) |
                                 (static_cast<std::uint32_t>(n[i + 3]) << 8) | static_cast<std::uint32_t>(n[i + 4]);
      // Steps over the colour's own numbers, which would otherwise be read as codes: a blue of 49
      // would reset the background.
      i += 4;
    } else if ((n[i] == 38 || n[i] == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      // The first 16 indexed colours go through the PC palette: 9 is bright (8) plus ANSI 1, which
      // is PC 4, so entry 12. Higher indices all show as one mid grey.
      const int c = n[i + 2];
      (n[i] == 38 ? fg_ : bg_) =
          c < 16 ? console::kPcColours[static_cast<std::size_t>((c & 8) | kAnsiToPc[c & 7])] : 0x808080;
      i += 2;
    } else if (n[i] >= 30 && n[i] <= 37) {
      fg_ = console::kPcColours[static_cast<std::size_t>(kAnsiToPc[n[i] - 30])];
    } else if (n[i] >= 90 && n[i] <= 97) {
      fg_ = console::kPcColours[static_cast<std::size_t>(8 | kAnsiToPc[n[i] - 90])];
    } else if (n[i] >= 40 && n[i] <= 47) {
      bg_ = console::kPcColours[static_cast<std::size_t>(kAnsiToPc[n[i] - 40])];
    } else if (n[i] >= 100 && n[i] <= 107) {
      bg_ = console::kPcColours[static_cast<std::size_t>(8 | kAnsiToPc[n[i] - 100])];
    } else if (n[i] == 0) {
      fg_ = kDefaultFg;
      bg_ = kDefaultBg;
    } else if (n[i] == 39) {
      fg_ = kDefaultFg;
    } else if (n[i] == 49) {
      bg_ = kDefaultBg;
    }
  }
}

void ReplayTerminal::csi(const std::string& params, char final) {
  // Private sequences, such as showing or hiding the cursor, share final letters with the standard
  // ones and must not reach the switch.
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '<' || params[0] == '=')) return;
  const std::vector<int> n = numbers(params);
  // Missing and zero parameters both take the fallback, so "5H" means row 5, column 1.
  const auto arg = [&](std::size_t i, int fallback) { return i < n.size() && n[i] > 0 ? n[i] : fallback; };
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      column_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1);
      break;
    case 'm': sgr(params); break;
    case 'J':
      // Erasing repaints pixels only; cells_ keeps what was last written there.
      if (arg(0, 0) == 2) std::fill(picture_.pixels.begin(), picture_.pixels.end(), bg_);
      break;
    case 'K':
      for (int x = column_ * cellWidth_; x < picture_.width; ++x)
        for (int y = row_ * cellHeight_; y < (row_ + 1) * cellHeight_; ++y) setPixel(x, y, bg_);
      break;
    default: break;
  }
}

// Draws straight onto the screen from the cursor's cell, which does not move. Pixels no sixel sets
// keep what was under them. Anything before the q is skipped.
void ReplayTerminal::sixel(const std::string& body) {
  std::size_t i = body.find('q');
  if (i == std::string::npos) return;
  ++i;
  std::array<std::uint32_t, 256> registers{};
  int colour = 0;
  int x = 0;
  int y = 0;
  int declaredWidth = 0;
  int declaredHeight = 0;
  const int x0 = column_ * cellWidth_;
  const int y0 = row_ * cellHeight_;
  const auto readNumbers = [&](std::size_t& at) {
    std::string text;
    while (at < body.size() && ((body[at] >= '0' && body[at] <= '9') || body[at] == ';')) text += body[at++];
    return numbers(text);
  };
  // One sixel: up to six pixels of the current colour in column x, downwards
  // from the band's top y; those outside the declared size are counted.
  const auto drawColumn = [&](int bits) {
    for (int b = 0; b < 6; ++b) {
      if (((bits >> b) & 1) == 0) continue;
      const std::uint32_t rgb = registers[static_cast<std::size_t>(colour)];
      setPixel(x0 + x, y0 + y + b, rgb);
      if (x < declaredWidth && y + b < declaredHeight)
        lastSixel_.pixels[static_cast<std::size_t>(y + b) * static_cast<std::size_t>(declaredWidth) +
                          static_cast<std::size_t>(x)] = rgb;
      else
        ++sixelStray_;
    }
  };
  while (i < body.size()) {
    const char c = body[i];
    if (c == '"') {
      ++i;
      const std::vector<int> n = readNumbers(i);
      if (n.size() >= 4) {
        declaredWidth = n[2];
        declaredHeight = n[3];
        lastSixel_.width = declaredWidth;
        lastSixel_.height = declaredHeight;
        // The fill value lies above any 24-bit colour, so a pixel that was never drawn can be told
        // from a white one. Without a declared size lastSixel_ stays as it was and every drawn
        // pixel counts as stray.
        lastSixel_.pixels.assign(static_cast<std::size_t>(declaredWidth) * declaredHeight, 0xFFFFFFFF);
      }
    } else if (c == '#') {
      ++i;
      const std::vector<int> n = readNumbers(i);
      if (n.empty()) continue;
      // Naming a register selects it, with or without a definition after it; the mask keeps the
      // index inside the 256 registers.
      colour = n[0] & 255;
      if (n.size() >= 5 && n[1] == 2) {
        // Sixel colours are percentages, rounded to 0..255: 50 gives 12800 / 100 = 128.
        const auto level = [](int percent) { return static_cast<std::uint32_t>((percent * 255 + 50) / 100); };
        registers[static_cast<std::size_t>(colour)] = (level(n[2]) << 16) | (level(n[3]) << 8) | level(n[4]);
      }
    } else if (c == '!') {
      ++i;
      const std::vector<int> n = readNumbers(i);
      const int count = n.empty() ? 1 : n[0];
      if (i < body.size()) {
        // A sixel character carries its six bits as an offset from '?': '?' is 0 and only moves
        // on, '~' is 63 and fills the column. "!5~" draws five full columns.
        const int bits = body[i] - '?';
        for (int k = 0; k < count; ++k, ++x) drawColumn(bits);
        ++i;
      }
    } else if (c == '$') {
      // Goes back to the left of the same band, so that another colour can be laid over it; '-'
      // starts the next band six pixels down.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      y += 6;
      ++i;
    } else if (c >= '?' && c <= '~') {
      const int bits = c - '?';
      drawColumn(bits);
      ++x;
      ++i;
    } else {
      ++i;
    }
  }
  ++sixelImages_;
}

// Stretches the image over columns by rows cells from the cursor, taking the nearest source pixel:
// 320 pixels across 640 puts source column 319 at x = 639. The cursor stays put, and an empty
// image is not counted.
void ReplayTerminal::placeImage(const render::Picture& image, int columns, int rows) {
  if (image.width <= 0 || image.height <= 0) return;
  const int width = columns * cellWidth_;
  const int height = rows * cellHeight_;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      setPixel(column_ * cellWidth_ + x, row_ * cellHeight_ + y,
               image.at(x * image.width / width, y * image.height / height));
  ++otherImages_;
}

// An image may come in several chunks. The one with a=T starts it and its keys are kept, as the
// size is read from them; later chunks add payload, and the first without m=1 triggers the
// decoding.
void ReplayTerminal::kitty(const std::string& body) {
  const std::size_t semicolon = body.find(';');
  const std::string keys = body.substr(0, semicolon);
  if (keys.find("a=d") != std::string::npos) return;
  if (keys.find("a=T") != std::string::npos) {
    kittyKeys_ = keys;
    kittyPayload_.clear();
  }
  if (semicolon != std::string::npos) kittyPayload_ += body.substr(semicolon + 1);
  if (keys.find("m=1") != std::string::npos) return;
  const auto key = [&](const char* name) {
    // The comma in front keeps a short name from matching inside another key, and means a key
    // standing first in the list is not found. The offset below skips comma, name and equals sign.
    const std::size_t at = kittyKeys_.find(std::string(",") + name + "=");
    return at == std::string::npos ? 0 : std::atoi(kittyKeys_.c_str() + at + 2 + std::strlen(name));
  };
  render::Picture image;
  image.width = key("s");
  image.height = key("v");
  const std::vector<std::uint8_t> packed = fromBase64(kittyPayload_);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  uLongf size = rgb.size();
  if (rgb.empty() || uncompress(rgb.data(), &size, packed.data(), packed.size()) != Z_OK) return;
  for (std::size_t p = 0; p + 2 < rgb.size(); p += 3)
    image.pixels.push_back((std::uint32_t{rgb[p]} << 16) | (std::uint32_t{rgb[p + 1]} << 8) | rgb[p + 2]);
  placeImage(image, key("c"), key("r"));
}

void ReplayTerminal::iterm(const std::string& body) {
  const std::size_t colon = body.find(':');
  if (body.rfind("1337;File=", 0) != 0 || colon == std::string::npos) return;
  // The leading semicolon lets the first key match the same ";name=" search as the rest.
  std::string keys = ";";
  keys += body.substr(10, colon - 10);
  const auto key = [&](const char* name) {
    const std::size_t at = keys.find(std::string(";") + name + "=");
    return at == std::string::npos ? 0 : std::atoi(keys.c_str() + at + 2 + std::strlen(name));
  };
  placeImage(decodeOwnPng(fromBase64(std::string_view(body).substr(colon + 1))), key("width"), key("height"));
}

// A sequence must lie whole within one call: an unfinished one is not carried over to the next.
void ReplayTerminal::feed(std::string_view bytes, bool lineFeedReturns) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b && i + 1 < bytes.size()) {
      const char kind = bytes[i + 1];
      if (kind == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) < 0x40 || bytes[end] > 0x7e)) ++end;
        if (end >= bytes.size()) return;
        csi(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
        i = end + 1;
        continue;
      }
      if (kind == 'P' || kind == '_' || kind == ']') {  // strings up to ST (or BEL for OSC)
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] == 0x1b && end + 1 < bytes.size() && bytes[end + 1] == '\\') &&
               !(kind == ']' && bytes[end] == '\x07'))
          ++end;
        const std::string body(bytes.substr(i + 2, end - i - 2));
        if (kind == 'P') sixel(body);
        if (kind == '_' && !body.empty() && body[0] == 'G') kitty(body.substr(1));
        if (kind == ']') iterm(body);
        // Steps over the terminator, one byte for BEL or two for ESC and backslash. For an
        // unterminated string this lands past the end and stops the loop.
        i = end + (end < bytes.size() && bytes[end] == '\x07' ? 1 : 2);
        continue;
      }
      i += 2;
      continue;
    }
    if (b == '\n') {
      // On the bottom row the cursor stays where it is; the picture does not scroll.
      row_ = std::min(row_ + 1, rows_ - 1);
      if (lineFeedReturns) column_ = 0;
      ++i;
      continue;
    }
    if (b == '\r') {
      column_ = 0;
      ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7f) {
      ++i;
      continue;
    }
    // One UTF-8 character.
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The shift keeps the payload bits of the lead byte, and each following byte adds six: E2 96
    // 80 gives 2, then 0x96, then 0x2580, which is ▀.
    char32_t cp = length == 1 ? b : (b & (0x7F >> length));
    for (int k = 1; k < length && i + k < bytes.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    putGlyph(cp);
    i += static_cast<std::size_t>(length);
  }
}

}  // namespace replay
