// Writing on the text and graphics screens: colours, wrapping, scrolling,
// controls.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen_text.h"
#include "frontends/headless/headless.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own console and a
// fresh screen. frontEnd must stay declared above con: members are initialised in declaration
// order, and con takes its device from frontEnd.
class ConsoleText : public ::testing::Test {
 protected:
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
  std::string row(int r) const { return console::rowText(con.screen(), r); }
  // Strips only the trailing blanks, so expected texts need no padding to the screen width, while
  // leading spaces still show the starting column.
  std::string trimmedRow(int r) const {
    std::string text = row(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(ConsoleText, WritesWithColoursAndKeepsOmittedValues) {
  // The third value sets the border, which is checked through screen.border below.
  con.color(14, 1, 1);
  con.cls();
  con.locate(3, 5);
  con.print("Hej"_cp, false);
  EXPECT_EQ(con.cursorRow(), 3);
  // Three glyphs from column 5 leave the cursor at column 8; the false argument keeps print from
  // ending the row.
  EXPECT_EQ(con.cursorColumn(), 8);
  con.color(30);  // blinking yellow, background kept
  con.print("å"_cp);
  const auto& screen = con.screen();
  EXPECT_EQ(screen.cell(3, 5).code, 'H');
  EXPECT_EQ(screen.cell(3, 5).attr, console::makeAttr(14, 1));
  EXPECT_EQ(screen.cell(3, 8).code, 0x86);
  // 30 is 16 + 14: the 16 becomes the blink bit 0x80, 14 stays the foreground, and the omitted
  // background is still 1, giving 0x10.
  EXPECT_EQ(screen.cell(3, 8).attr, 0x80 | 0x10 | 14);
  EXPECT_EQ(screen.cell(1, 1).attr, console::makeAttr(14, 1));  // cleared in the background colour
  EXPECT_EQ(screen.border, 1);
  EXPECT_EQ(con.cursorRow(), 4);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(ConsoleText, WrapsAtTheRightEdgeWithoutAnExtraRowEnd) {
  con.setTextMode(40);
  con.locate(17, 3);
  con.print("Ett pip indikerar att bränslet tar slut"_cp);  // 39 characters from column 3
  // Columns 3 to 40 hold 38 of the 39 characters, so the final "t" wraps to row 18 and the row end
  // then moves the cursor to row 19.
  EXPECT_EQ(trimmedRow(17), "  Ett pip indikerar att bränslet tar slu");
  EXPECT_EQ(trimmedRow(18), "t");
  EXPECT_EQ(con.cursorRow(), 19);
  con.locate(1, 1);
  con.print(std::string(40, 'x'));  // exactly one row: the row end adds no empty row
  EXPECT_EQ(con.cursorRow(), 2);
}

TEST_F(ConsoleText, RowEndsOnTheLastRowsScrollRowsOneToTwentyFour) {
  con.locate(1, 1);
  con.print("top");
  con.locate(25, 1);
  con.print("bottom", false);
  con.locate(24, 1);
  con.print("last");  // ending row 24 scrolls
  // The scroll moves "last" from row 24 to row 23 and pushes "top" off the screen, while row 25
  // takes no part and keeps "bottom".
  EXPECT_EQ(trimmedRow(1), "");
  EXPECT_EQ(trimmedRow(23), "last");
  EXPECT_EQ(trimmedRow(25), "bottom");
  EXPECT_EQ(con.cursorRow(), 24);
}

TEST_F(ConsoleText, FillingABottomRowWithoutARowEndDoesNotScroll) {
  con.setTextMode(40);
  con.locate(1, 1);
  con.print("top");
  // 15 characters from column 26 end exactly in column 40.
  con.locate(24, 26);
  con.print("Jag har  7 kort", false);  // up to column 40
  EXPECT_EQ(trimmedRow(1), "top");
  EXPECT_EQ(trimmedRow(24), std::string(25, ' ') + "Jag har  7 kort");
  con.print("x", false);  // the wrap waits for the next glyph
  EXPECT_EQ(trimmedRow(23), std::string(25, ' ') + "Jag har  7 kort");
  EXPECT_EQ(trimmedRow(24), "x");
  con.locate(24, 1);
  con.print(std::string(40, 'y'));  // a row end after a filled row: one scroll
  // Had the pending wrap and the row end each scrolled, the filled row would stand in row 22.
  EXPECT_EQ(trimmedRow(23), std::string(40, 'y'));
  EXPECT_EQ(con.cursorRow(), 24);
  con.locate(25, 1);
  con.print(std::string(40, 'z'), false);
  EXPECT_EQ(trimmedRow(23), std::string(40, 'y'));
  EXPECT_EQ(trimmedRow(25), std::string(40, 'z'));
}

TEST_F(ConsoleText, ControlCodesActAndOtherLowCodesShowTheirGlyphs) {
  con.locate(5, 10);
  // The literal is split because a hex escape takes in every hex digit after it: "\x1cb" would be
  // one escape. From column 10, "a" is written, the cursor skips column 11, "b" lands in 12, and
  // two steps left put "c" into 11.
  con.print(std::string("a\x1c"
                        "b\x1d\x1d"
                        "c",
                        6),
            false);  // right, left, left
  EXPECT_EQ(trimmedRow(5).substr(9), "acb");
  con.locate(6, 1);
  con.print(std::string("\x08\x0e\x03", 3), false);  // ◘ ♫ ♥ show as glyphs
  EXPECT_EQ(trimmedRow(6), "◘♫♥");
  con.print("\t", false);
  // The three glyphs left the cursor at column 4, and the tab moves it on to column 9.
  EXPECT_EQ(con.cursorColumn(), 9);
  con.print("\x0b", false);  // home
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);
  con.print("\x0c", false);  // form feed clears
  EXPECT_EQ(trimmedRow(5), "");
}

TEST_F(ConsoleText, BellBeeps) {
  con.speaker().enableLog();
  con.print("\x07", false);
  EXPECT_NEAR(con.speaker().busyUntil(), 0.25, 1e-9);
}

TEST_F(ConsoleText, GraphicsTextIsColourThreeOnZeroAndDumpsAsText) {
  con.setGraphicsMode();
  con.locate(25, 14);
  con.print("En gång till ?"_cp, false);
  EXPECT_EQ(trimmedRow(25), "             En gång till ?");
  int lit = 0;
  // Row 25, column 14 covers the 8 by 8 pixels from y = (25 - 1) * 8 = 192 and x = (14 - 1) * 8 =
  // 104.
  for (int y = 192; y < 200; ++y)
    for (int x = 104; x < 112; ++x) {
      const int c = con.screen().pixel(x, y);
      EXPECT_TRUE(c == 0 || c == 3);
      lit += c == 3;
    }
  EXPECT_GT(lit, 5);  // "E" has pixels
  con.cls();
  // Clearing in graphics mode must also drop the text that rowText reads back; each of the 25
  // blank rows then gives just a newline.
  EXPECT_EQ(console::screenText(con.screen()), std::string(25, '\n'));
}

TEST_F(ConsoleText, OutOfRangeValuesAreConsoleErrors) {
  EXPECT_THROW(con.locate(26, 1), console::ConsoleError);
  EXPECT_THROW(con.locate(1, 81), console::ConsoleError);
  EXPECT_THROW(con.color(32), console::ConsoleError);
  EXPECT_THROW(con.setTextMode(60), console::ConsoleError);
  EXPECT_THROW(con.pset(1, 1), console::ConsoleError);  // text mode has no pixels
  con.setTextMode(40);
  // Column 41 exists on an 80-column screen, so the limit has to follow the current width.
  EXPECT_THROW(con.locate(1, 41), console::ConsoleError);
}

}  // namespace
