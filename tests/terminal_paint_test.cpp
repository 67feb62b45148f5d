// The terminal picture: a screen in, bytes out, parsed back by a small
// virtual terminal into glyphs and colours.
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "frontends/headless/headless.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/painter.h"

namespace {

using terminal::ColourMode;

// Just enough of a terminal to read our own output back.
struct VirtualTerminal {
  // A cell that was never painted, or that a clear has wiped, has empty colour strings, which
  // tells it apart from one written in "default" colours.
  struct Cell {
    std::string glyph = " ";
    std::string fg, bg;  // "rgb:RRGGBB" or "ansi:N"
  };
  VirtualTerminal(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w * h)) {}
  int width, height;
  std::vector<Cell> cells;
  int row = 0, column = 0;
  bool cursorShown = false;
  std::string fg = "default", bg = "default";
  int writes = 0;

  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * width + c)]; }

  // Applies one colour sequence to the pen that later glyphs are written with. The parameters are
  // walked left to right because one sequence can set both colours; an empty parameter counts as
  // 0, the reset. An unlisted code, such as 1 for bold, fails the test.
  void sgr(const std::string& params) {
    std::vector<int> n;
    std::stringstream in(params);
    std::string part;
    while (std::getline(in, part, ';')) n.push_back(part.empty() ? 0 : std::stoi(part));
    for (std::size_t i = 0; i < n.size(); ++i) {
      char hex[8];
      // 38;2;255;255;85 becomes "rgb:FFFF55". The bound check needs all three components present,
      // and the skip below keeps them from being read as codes of their own.
      if ((n[i] == 38 || n[i] == 48) && i + 4 < n.size() && n[i + 1] == 2) {
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", n[i + 2], n[i + 3], n[i + 4]);
        (n[i] == 38 ? fg : bg) = std::string("rgb:") + hex;
        i += 4;
      } else if ((n[i] >= 30 && n[i] <= 37) || (n[i] >= 90 && n[i] <= 97)) {
        fg = "ansi:" + std::to_string(n[i]);
      } else if ((n[i] >= 40 && n[i] <= 47) || (n[i] >= 100 && n[i] <= 107)) {
        bg = "ansi:" + std::to_string(n[i]);
      } else if (n[i] == 0) {
        fg = bg = "default";
      } else {
        ADD_FAILURE() << "unexpected SGR " << n[i];
      }
    }
  }

  // Position, pen and cursor state last from one call to the next, but a sequence has to be whole
  // within one call. A failed ASSERT returns from here at once, leaving the rest of the bytes
  // unread.
  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t j = i + 2;
        while (j < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[j]))) ++j;
        const std::string params = bytes.substr(i + 2, j - i - 2);
        const char final = bytes[j];
        if (final == 'H') {
          // The terminal counts from 1 and the cell array from 0: "10;10" goes to row 9, column 9.
          const auto semi = params.find(';');
          row = std::stoi(params.substr(0, semi)) - 1;
          column = std::stoi(params.substr(semi + 1)) - 1;
        } else if (final == 'm') {
          sgr(params);
        } else if (final == 'J') {
          for (auto& c : cells) c = Cell{};
        } else if (params == "?25" && final == 'l') {
          cursorShown = false;
        } else if (params == "?25" && final == 'h') {
          cursorShown = true;
        } else {
          ADD_FAILURE() << "unexpected sequence " << params << final;
        }
        i = j + 1;
        continue;
      }
      ASSERT_GE(b, 0x20) << "a control byte reached the terminal";
      // The lead byte gives the UTF-8 length: "ä" (C3) takes 2 bytes and "♥" (E2) takes 3, yet
      // each fills one column.
      std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      // Nothing wraps here: the column just grows, so a painter that runs past the right edge
      // without moving the cursor fails.
      ASSERT_LT(row, height);
      ASSERT_LT(column, width);
      at(row, column) = Cell{bytes.substr(i, len), fg, bg};
      ++column;
      // Counts glyphs, not bytes or sequences, so a test can tell how much was repainted.
      ++writes;
      i += len;
    }
  }
  // The row comes back as UTF-8, so a position found in it is a byte offset and equals the column
  // only while what precedes it is ASCII.
  std::string text(int r) {
    std::string out;
    for (int c = 0; c < width; ++c) out += at(r, c).glyph;
    return out;
  }
};

class TerminalPaint : public ::testing::Test {
 protected:
  // Must stay ahead of the console, which is built on this front end's device and has to be
  // destroyed before it.
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
  // Paints with no earlier frame into a fresh terminal, so what is read back depends only on the
  // console's present screen, and a test may paint it several times.
  VirtualTerminal paint(int w, int h, ColourMode mode, render::BlinkPhase phase = {}) {
    VirtualTerminal vt(w, h);
    vt.feed(terminal::paintFrame(nullptr, terminal::composeFrame(con.screen(), w, h, phase), mode));
    return vt;
  }
};

TEST_F(TerminalPaint, GlyphsAndColoursInBothColourModes) {
  con.color(14, 1);
  // The console counts rows and columns from 1, the virtual terminal from 0: the "V" printed at 2,
  // 3 is read at (1, 2).
  con.locate(2, 3);
  con.print("Välj ♥"_cp, false);
  con.color(6, 0);
  con.locate(3, 1);
  con.print("╔═╗"_cp, false);
  auto rgb = paint(80, 25, ColourMode::TrueColour);
  EXPECT_EQ(rgb.text(1).find("  Välj ♥ "), 0u);
  EXPECT_EQ(rgb.at(1, 2).fg, "rgb:FFFF55");
  EXPECT_EQ(rgb.at(1, 2).bg, "rgb:0000AA");
  EXPECT_EQ(rgb.at(2, 1).glyph, "═");
  EXPECT_EQ(rgb.at(2, 1).fg, "rgb:AA5500");  // 6 is brown
  // The two numberings swap the red and blue bits: the console's blue is 1 and the terminal's is
  // 4, hence 44; brown, 6 here, is 3 there, hence 33.
  auto ansi = paint(80, 25, ColourMode::Ansi16);
  EXPECT_EQ(ansi.at(1, 2).fg, "ansi:93");  // bright yellow
  EXPECT_EQ(ansi.at(1, 2).bg, "ansi:44");  // blue
  EXPECT_EQ(ansi.at(2, 1).fg, "ansi:33");  // brown is the dark yellow
  EXPECT_FALSE(rgb.cursorShown);
}

TEST_F(TerminalPaint, BlinkingTextDisappearsInTheOffPhaseAndTheCursorShowsWhereItStands) {
  // 30 is colour 14 with 16 added for blinking, so the "on" phase shows the same yellow as 14.
  con.color(30, 5);
  con.locate(23, 2, true);
  con.print("X", false);
  auto on = paint(80, 25, ColourMode::TrueColour, {true, true});
  auto off = paint(80, 25, ColourMode::TrueColour, {false, true});
  EXPECT_EQ(on.at(22, 1).fg, "rgb:FFFF55");
  // The hidden text is painted in its own background colour; the glyph itself is not checked.
  EXPECT_EQ(off.at(22, 1).fg, off.at(22, 1).bg);
  EXPECT_TRUE(on.cursorShown);
}

TEST_F(TerminalPaint, FortyColumnsAreTwoTerminalColumnsWideAndCentred) {
  con.setTextMode(40);
  con.locate(1, 1);
  con.print("═A"_cp, false);
  auto wide = paint(100, 27, ColourMode::TrueColour);
  // 40 cells x 2 = 80 columns, centred in 100 x 27.
  EXPECT_EQ(wide.at(1, 10).glyph, "═");
  EXPECT_EQ(wide.at(1, 11).glyph, "═");  // lines go on into the second half
  EXPECT_EQ(wide.at(1, 12).glyph, "A");
  EXPECT_EQ(wide.at(1, 13).glyph, " ");
  auto narrow = paint(60, 25, ColourMode::TrueColour);  // no room: one column a cell
  // One column a cell leaves (60 - 40) / 2 = 10 columns at the left, and 25 rows leave no margin
  // at the top.
  EXPECT_EQ(narrow.at(0, 10).glyph, "═");
  EXPECT_EQ(narrow.at(0, 11).glyph, "A");
}

TEST_F(TerminalPaint, ATooSmallTerminalGetsANote) {
  // Text on both the first and the last row matters: with either one empty, 24 rows would be
  // enough and the note would ask for fewer.
  con.locate(1, 1);
  con.print("first", false);
  con.locate(25, 1);
  con.print("last", false);
  auto small = paint(70, 20, ColourMode::TrueColour);  // every row in use: 25 needed
  std::string all;
  for (int r = 0; r < 20; ++r) all += small.text(r);
  EXPECT_NE(all.find("Gör terminalen större"), std::string::npos);
  EXPECT_NE(all.find("Make the terminal larger"), std::string::npos);
  EXPECT_NE(all.find("minst / at least 80 x 25"), std::string::npos);
  EXPECT_NE(all.find("nu / now 70 x 20"), std::string::npos);
  // In English, in English alone.
  const terminal::TermFrame english = terminal::composeFrame(con.screen(), 70, 20, {}, {}, console::Language::English);
  std::string words;
  for (const terminal::TermCell& cell : english.cells) words += cell.glyph;
  EXPECT_NE(words.find("Make the terminal larger"), std::string::npos);
  EXPECT_NE(words.find("at least 80 x 25"), std::string::npos);
  EXPECT_NE(words.find("now 70 x 20"), std::string::npos);
  EXPECT_EQ(words.find("Gör"), std::string::npos);
  EXPECT_EQ(words.find("minst"), std::string::npos);
}

TEST_F(TerminalPaint, GraphicsAsQuadrantBlocksWithTextKeptAsText) {
  con.setGraphicsMode();
  con.graphicsColor(1, 0);        // blue background, palette 0
  // A terminal cell covers 320 / 80 = 4 by 200 / 25 = 8 pixels, so a quadrant is 2 by 4: exactly x
  // 0-1 and y 0-3.
  con.box(0, 0, 1, 3, 2, true);   // red top-left quadrant of the first cell
  con.line(0, 100, 319, 100, 1);  // a green line one pixel high
  con.locate(25, 1);
  con.print("OK", false);
  auto vt = paint(80, 25, ColourMode::TrueColour);
  EXPECT_EQ(vt.at(0, 0).glyph, "▘");
  EXPECT_EQ(vt.at(0, 0).fg, "rgb:AA0000");
  EXPECT_EQ(vt.at(0, 0).bg, "rgb:0000AA");
  // 100 = 12 * 8 + 4, the fifth pixel line of the row. That single line is enough to fill the
  // whole lower half.
  EXPECT_EQ(vt.at(12, 40).glyph, "▄");  // y 100 lies in the lower half of text row 13
  EXPECT_EQ(vt.at(12, 40).fg, "rgb:00AA00");
  EXPECT_EQ(vt.at(24, 0).glyph, "O");
  // Text columns are doubled here too, so the second letter is two terminal columns on.
  EXPECT_EQ(vt.at(24, 2).glyph, "K");
  EXPECT_EQ(vt.at(24, 0).fg, "rgb:AA5500");  // text is colour 3: brown in palette 0
}

TEST_F(TerminalPaint, OnlyChangedCellsAreWrittenAgain) {
  // Taken before the print, as the picture the terminal is assumed to show already.
  const auto first = terminal::composeFrame(con.screen(), 80, 25, {});
  con.locate(10, 10);
  con.print("ab", false);
  const auto second = terminal::composeFrame(con.screen(), 80, 25, {});
  VirtualTerminal vt(80, 25);
  vt.feed(terminal::paintFrame(&first, second, ColourMode::TrueColour));
  EXPECT_EQ(vt.writes, 2);
  // The virtual terminal starts at the top left, so this also shows that the cursor was moved to
  // the changed cells first.
  EXPECT_EQ(vt.at(9, 9).glyph, "a");
}

TEST_F(TerminalPaint, BytesFromFilesAndInputNeverBecomeControlSequences) {
  con.locate(1, 1);
  // The literal is split after \x9b because the digits "31" would otherwise be read as part of the
  // hex escape. The length 10 is given because the last byte is a NUL, which would end a plain C
  // string.
  con.print(std::string("\x1b[2J\x9b"
                        "31m\x7f\x00",
                        10),
            false);                                 // escape, CSI, DEL, NUL as glyphs
  auto vt = paint(80, 25, ColourMode::TrueColour);  // the parser fails on any stray control
  EXPECT_EQ(vt.at(0, 0).glyph, "←");
  EXPECT_EQ(vt.at(0, 4).glyph, "¢");
  EXPECT_EQ(vt.at(0, 8).glyph, "⌂");
  EXPECT_EQ(vt.at(0, 9).glyph, " ");
}

}  // namespace
