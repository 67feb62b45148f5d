// The renderer against known pixels, the fonts' coverage of code page 437,
// and PNG files read back and decoded.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/screen.h"
#include "fonts/box_glyphs.h"
#include "fonts/vga_fonts.h"
#include "render/renderer.h"
#include "tests/harness.h"

namespace {

// Colours are packed as 0xRRGGBB, the way Picture holds its pixels. The tests below reach them
// through attribute numbers: 0 black, 1 blue, 6 brown, 7 light grey, 14 yellow, 15 white.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kBrown = 0xAA5500;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kYellow = 0xFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// `count` pixels of one picture row from x: '#' where the colour is `ink`,
// '.' where anything else.
std::string pixelRow(const render::Picture& picture, int x, int y, int count, std::uint32_t ink) {
  // Picture coordinates count from 0, while screen cells count from 1, so the cell in column c of
  // an 80-column screen starts at x = (c - 1) * 9.
  std::string row;
  for (int i = 0; i < count; ++i) row += picture.at(x + i, y) == ink ? '#' : '.';
  return row;
}

// Sets the width alone. The tests lean on the defaults for the rest: text mode, and cells that are
// light grey on black.
console::Screen textScreen(int columns) {
  console::Screen screen;
  screen.columns = columns;
  return screen;
}

// One expected pixel row of one character, with `row` counted from 0 at the top of its 16-row
// cell.
struct GlyphRowCase {
  std::uint8_t code;
  int row;
  const char* pixels;  // the cell's nine pixel columns
};

// Known rows of the 9x16 cells: the ninth column repeats the eighth only for
// 0xC0-0xDF; the drawn block elements fill their halves exactly.
const std::vector<GlyphRowCase> kGlyphRows = {
    {'A', 2, "...#....."},  {'A', 7, "#######.."},  {'A', 12, "........."}, {0xC4, 7, "#########"},  // ─
    {0xC4, 6, "........."}, {0xDA, 7, "...######"}, {0xBF, 7, "#####...."},                          // ┌ ┐
    {0xCD, 5, "#########"}, {0xCD, 6, "........."}, {0xCD, 7, "#########"},                          // ═
    {0xBA, 9, "..##.##.."}, {0xC9, 5, "..#######"}, {0xC9, 7, "..##.####"},                          // ║ ╔
    {0xB0, 0, "...#...#."}, {0xB2, 0, "##.###.#."}, {0xDB, 3, "#########"},                          // ░ ▓ █
    {0xDD, 9, "####....."}, {0xDE, 9, "....#####"},                                                  // ▌ ▐
    {0xDC, 7, "........."}, {0xDC, 8, "#########"}, {0xDF, 7, "#########"}, {0xDF, 8, "........."},  // ▄ ▀
};

// Puts one case in each cell of the first screen row, so a glyph's row number is also the
// picture's y. Case 3, for example, starts at x = 27.
TEST(RenderText, GlyphRowsIn80Columns) {
  console::Screen screen = textScreen(80);
  for (std::size_t i = 0; i < kGlyphRows.size(); ++i)
    screen.cell(1, 1 + static_cast<int>(i)) = {kGlyphRows[i].code, console::makeAttr(15, 1)};
  const render::Picture picture = render::renderScreen(screen);
  // 80 columns of 9 pixels and 25 rows of 16.
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  for (std::size_t i = 0; i < kGlyphRows.size(); ++i) {
    const auto& c = kGlyphRows[i];
    EXPECT_EQ(pixelRow(picture, static_cast<int>(i) * 9, c.row, 9, kWhite), c.pixels)
        << "code " << int(c.code) << " row " << c.row;
  }
}

// Each case takes two neighbouring cells: a full block, which is all ink, and a space, which is
// all paper. One pixel from the middle of each is then enough to tell its colour.
TEST(RenderText, ColoursOfForegroundAndBackground) {
  struct Case {
    int fg, bg;
    std::uint32_t ink, paper;
  };
  // Adding 16 to a foreground makes it blink. 7 + 16 must still come out as light grey here, since
  // the default view shows blinking text.
  const std::vector<Case> cases = {{6, 1, kBrown, kBlue},
                                   {15, 7, kWhite, kLightGrey},
                                   {0, 6, kBlack, kBrown},
                                   {14, 0, kYellow, kBlack},
                                   {7 + 16, 0, kLightGrey, kBlack}};
  console::Screen screen = textScreen(80);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    screen.cell(2, 1 + 2 * static_cast<int>(i)) = {0xDB, console::makeAttr(cases[i].fg, cases[i].bg)};  // █
    screen.cell(2, 2 + 2 * static_cast<int>(i)) = {' ', console::makeAttr(cases[i].fg, cases[i].bg)};
  }
  const render::Picture picture = render::renderScreen(screen);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case i has its block at x = 18 * i and its space 9 further on; +4 and +8 aim at the middle
    // of a cell in the second row. Case 3 is read at x = 58 and x = 67.
    EXPECT_EQ(picture.at(18 * static_cast<int>(i) + 4, 16 + 8), cases[i].ink) << "fg " << cases[i].fg;
    EXPECT_EQ(picture.at(18 * static_cast<int>(i) + 9 + 4, 16 + 8), cases[i].paper) << "bg " << cases[i].bg;
  }
  EXPECT_EQ(picture.at(719, 399), kBlack);  // untouched cells: light grey on black
}

// Solid blocks are used so that the sampled pixel is certain to be ink. In the hidden phase the
// blinking block must turn to its own background, blue, while the steady one beside it stays
// yellow.
TEST(RenderText, BlinkingCellsShowOnlyTheirBackgroundInTheHiddenPhase) {
  console::Screen screen = textScreen(80);
  screen.cell(1, 1) = {0xDB, console::makeAttr(14 + 16, 1)};  // blinking █
  screen.cell(1, 2) = {0xDB, console::makeAttr(14, 1)};       // steady █
  const render::Picture shown = render::renderScreen(screen, {.blinkingTextVisible = true, .cursorVisible = true});
  const render::Picture hidden = render::renderScreen(screen, {.blinkingTextVisible = false, .cursorVisible = true});
  EXPECT_EQ(shown.at(4, 8), kYellow);
  EXPECT_EQ(hidden.at(4, 8), kBlue);
  EXPECT_EQ(hidden.at(9 + 4, 8), kYellow);
}

TEST(RenderText, FortyColumnsDoubleEveryPixelColumn) {
  console::Screen screen40 = textScreen(40);
  // Spreads codes 0xB1 to 0xD8 over the rows in changing colours, so the comparison below meets
  // many glyphs, including those whose ninth column repeats the eighth.
  for (int column = 1; column <= 40; ++column)
    screen40.cell(1 + column % 25, column) = {static_cast<std::uint8_t>(0xB0 + column),
                                              console::makeAttr(column % 16, column % 8)};
  screen40.cell(1, 2) = {'A', console::makeAttr(15, 0)};
  // The same cells shown at both widths: the left 360 pixel columns of the narrow picture hold
  // what the wide one stretches over 720. This rests on a cell keeping its row and column when
  // only `columns` changes.
  console::Screen screen80 = screen40;
  screen80.columns = 80;
  const render::Picture wide = render::renderScreen(screen40);
  const render::Picture narrow = render::renderScreen(screen80);
  ASSERT_EQ(wide.width, 720);
  ASSERT_EQ(wide.height, 400);
  // Cell 2 starts at x = 18, and the bar "#######.." doubles to fourteen '#' and four '.'.
  EXPECT_EQ(pixelRow(wide, 18, 7, 18, kWhite), "##############....");  // 'A' bar, cell 2
  // Pixels 2k and 2k + 1 must both equal narrow pixel k. ASSERT stops at the first difference
  // instead of reporting up to 288,000 of them.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 720; ++x) ASSERT_EQ(wide.at(x, y), narrow.at(x / 2, y)) << x << "," << y;
}

TEST(RenderText, CursorIsAnUnderlineInTheCellsForeground) {
  console::Screen screen = textScreen(80);
  screen.cell(3, 5) = {'A', console::makeAttr(14, 1)};
  screen.cursorRow = 3;
  screen.cursorColumn = 5;
  screen.cursorVisible = true;
  // The top left pixel of the cell at row 3, column 5: x = 36, y = 32.
  const int left = 4 * 9, top = 2 * 16;
  const render::Picture on = render::renderScreen(screen);
  // The underline fills the cell's last two rows, 14 and 15, across all nine columns, and row 13
  // stays free of it.
  EXPECT_EQ(pixelRow(on, left, top + 14, 9, kYellow), "#########");
  EXPECT_EQ(pixelRow(on, left, top + 15, 9, kYellow), "#########");
  EXPECT_EQ(pixelRow(on, left, top + 13, 9, kYellow), ".........");
  // The cursor needs both flags: first the view's blink phase hides it, then, with the default
  // view, the screen's own setting does.
  EXPECT_EQ(pixelRow(render::renderScreen(screen, {.blinkingTextVisible = true, .cursorVisible = false}), left,
                     top + 15, 9, kYellow),
            ".........");
  screen.cursorVisible = false;
  EXPECT_EQ(pixelRow(render::renderScreen(screen), left, top + 15, 9, kYellow), ".........");

  screen.columns = 40;
  screen.cursorVisible = true;
  // A cell is 18 pixels wide in 40 columns, so column 5 starts at x = 72. Reading 19 pixels shows
  // that the underline stops at the cell's edge.
  EXPECT_EQ(pixelRow(render::renderScreen(screen), 2 * left, top + 15, 19, kYellow), "##################.");
}

// Pixel value 0 takes the background colour and values 1 to 3 come from the palette. The last two
// cases differ only in background, so their other three colours must stay the same.
TEST(RenderGraphics, PalettesAndBackground) {
  struct Case {
    int palette, background;
    std::array<std::uint32_t, 4> colours;
  };
  const std::vector<Case> cases = {{0, 1, {kBlue, 0x00AA00, 0xAA0000, kBrown}},
                                   {1, 1, {kBlue, 0x00AAAA, 0xAA00AA, kWhite}},
                                   {1, 14, {kYellow, 0x00AAAA, 0xAA00AA, kWhite}}};
  for (const auto& c : cases) {
    console::Screen screen;
    screen.mode = console::ScreenMode::Graphics;
    screen.columns = 40;
    screen.palette = c.palette;
    screen.graphicsBackground = c.background;
    // One pixel of each colour, at (100, 50), (200, 100) and (300, 150), leaves the corners
    // unplotted to show the background.
    for (int colour = 1; colour <= 3; ++colour)
      screen.pixel(100 * colour, 50 * colour) = static_cast<std::uint8_t>(colour);
    const render::Picture picture = render::renderScreen(screen);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(picture.at(0, 0), c.colours[0]);
    EXPECT_EQ(picture.at(319, 199), c.colours[0]);
    for (int colour = 1; colour <= 3; ++colour) EXPECT_EQ(picture.at(100 * colour, 50 * colour), c.colours[colour]);
  }
}

TEST(RenderPicture, ScalingAndThePngChoice) {
  // Two pixels of different colours, side by side, so a mix-up of the two factors would show in
  // both the size and the pixel order.
  const render::Picture small{2, 1, {0x111111, 0x222222}};
  const render::Picture big = render::scale(small, 3, 2);
  ASSERT_EQ(big.width, 6);
  ASSERT_EQ(big.height, 2);
  EXPECT_EQ(big.pixels, (std::vector<std::uint32_t>{0x111111, 0x111111, 0x111111, 0x222222, 0x222222, 0x222222,
                                                    0x111111, 0x111111, 0x111111, 0x222222, 0x222222, 0x222222}));
  // A factor of 0 is refused rather than giving an empty picture.
  EXPECT_THROW(render::scale(small, 0, 1), std::invalid_argument);

  console::Screen graphics;
  graphics.mode = console::ScreenMode::Graphics;
  // The last pixel, doubled both ways, covers 638-639 by 398-399. (639, 399) must therefore have
  // its colour, and (637, 397), just outside the block, the background's.
  graphics.pixel(319, 199) = 2;
  const render::Picture png = render::pictureForPng(graphics);
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(png.at(639, 399), graphics.graphicsRgb(2));
  EXPECT_EQ(png.at(637, 397), graphics.graphicsRgb(0));
  // Text keeps its 720 pixels, with no doubling for the PNG.
  EXPECT_EQ(render::pictureForPng(textScreen(40)).width, 720);
}

// Every code but the blanks (0, 32, 255) has a glyph of its own, in both
// fonts: no glyph missing, none standing in for another (the console fonts
// show double box lines as single ones and ▲ ▼ as arrows).
TEST(Fonts, EveryCodeHasAGlyphOfItsOwn) {
  // Generic, because the two fonts have different numbers of rows to a glyph.
  const auto check = [](const auto& font, const char* name) {
    std::map<std::string, int> owner;  // a glyph's rows as bytes
    for (int code = 1; code < 255; ++code) {
      if (code == ' ') continue;
      // Built from a range, so zero bytes within a glyph are kept and do not end the string.
      const std::string rows(font[code].begin(), font[code].end());
      EXPECT_NE(rows, std::string(rows.size(), '\0')) << name << " code " << code << " is blank";
      // emplace leaves an existing entry alone, so on a clash `it` still names the earlier code
      // and the message can give both.
      const auto [it, fresh] = owner.emplace(rows, code);
      EXPECT_TRUE(fresh) << name << " codes " << it->second << " and " << code << " share a glyph";
    }
  };
  check(fonts::kVga16, "8x16");
  check(fonts::kVga8, "8x8");
}

// The rules that build the double box characters give the fonts' own single
// ones, so double and single lines meet on one grid.
TEST(Fonts, BoxBuilderReproducesTheFontsSingleLines) {
  // The arms are given as up, down, left, right, with 1 for a single line: 0xDA, ┌, goes down and
  // right and is {0, 1, 0, 1}.
  const std::vector<std::pair<std::uint8_t, fonts::BoxArms>> singles = {
      {0xC4, {0, 0, 1, 1}}, {0xB3, {1, 1, 0, 0}}, {0xDA, {0, 1, 0, 1}}, {0xBF, {0, 1, 1, 0}},
      {0xC0, {1, 0, 0, 1}}, {0xD9, {1, 0, 1, 0}}, {0xC3, {1, 1, 0, 1}}, {0xB4, {1, 1, 1, 0}},
      {0xC2, {0, 1, 1, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}};
  for (const auto& [code, arms] : singles) {
    EXPECT_EQ(fonts::buildBoxGlyph<16>(arms), fonts::kVga16[code]) << "code " << int(code);
    EXPECT_EQ(fonts::buildBoxGlyph<8>(arms), fonts::kVga8[code]) << "code " << int(code);
  }
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 02 D0 is 720. The caller must
// see to it that at + 3 is within the vector. Widening before the shift keeps a high first byte
// out of the sign bit.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

// Reads the file back with its own small chunk parser and zlib, not with the renderer's code. The
// two drawn cells sit in opposite corners, so lost or shifted rows and columns show up in the
// final comparison.
TEST(Png, RoundTripThroughAFile) {
  console::Screen screen = textScreen(80);
  screen.cell(1, 1) = {'A', console::makeAttr(6, 1)};
  screen.cell(25, 80) = {0xC9, console::makeAttr(15, 4)};
  const render::Picture picture = render::renderScreen(screen);
  const testing_harness::TempDir dir;
  const std::string path = dir / "screen.png";
  render::writePng(picture, path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});

  // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, CRC 4), so a
  // file with more to it is longer than 33. This also makes sure that the loop below finds a
  // chunk, which front() and back() need.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::vector<std::uint8_t> compressed;
  std::vector<std::string> chunkTypes;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = bigEndian(bytes, at);
    // Checked before the type, data and CRC are used, so a wrong length ends the test instead of
    // reading past the end.
    ASSERT_LE(at + 12 + length, bytes.size());
    const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
    chunkTypes.push_back(type);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // at + 4.
    EXPECT_EQ(crc32(0L, bytes.data() + at + 4, length + 4), bigEndian(bytes, at + 8 + length)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(bigEndian(bytes, at + 8), 720u);
      EXPECT_EQ(bigEndian(bytes, at + 12), 400u);
      EXPECT_EQ(bytes[at + 16], 8);  // bits per sample
      EXPECT_EQ(bytes[at + 17], 2);  // RGB
    }
    // PNG may split one zlib stream over several IDAT chunks, so their data is joined before it is
    // unpacked.
    if (type == "IDAT") compressed.insert(compressed.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
    at += 12 + length;
  }
  EXPECT_EQ(chunkTypes.front(), "IHDR");
  EXPECT_EQ(chunkTypes.back(), "IEND");

  // Each row is a filter byte and 720 RGB triples, 2161 bytes, which makes 864,400 for the
  // picture.
  std::vector<std::uint8_t> raw(400 * (1 + 720 * 3));
  // uncompress reads this as the room available and sets it to the size it wrote; the check after
  // it catches a stream that comes out short.
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  for (int y = 0; y < 400; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * (1 + 720 * 3);
    // Filter 0 means the row's bytes are the samples themselves. With another filter the
    // comparison below would have to undo it first.
    ASSERT_EQ(raw[rowStart], 0) << "filter of row " << y;
    for (int x = 0; x < 720; ++x) {
      const std::uint8_t* p = &raw[rowStart + 1 + 3 * x];
      ASSERT_EQ((std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2], picture.at(x, y)) << x << "," << y;
    }
  }
}

TEST(Png, FailuresAreConsoleErrorsNamingTheFile) {
  // The folder does not exist, so the file cannot be opened.
  const std::string path = "/nonexistent-directory/screen.png";
  try {
    render::writePng(render::renderScreen(textScreen(80)), path);
    FAIL() << "no error";
  } catch (const console::ConsoleError& error) {
    // The message must go on after the path with a colon, so there is room for the reason.
    EXPECT_NE(std::string(error.what()).find("cannot write PNG file " + path + ": "), std::string::npos)
        << error.what();
  }
  // A picture with no pixels is an error of the same type.
  EXPECT_THROW(render::writePng(render::Picture{}, "/tmp/never-written.png"), console::ConsoleError);
}

}  // namespace
