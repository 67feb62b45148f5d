// The terminal front end's own Caps Lock, what it says around the screen,
// the last screen it leaves in the scrollback, and when it wakes to blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/last_screen.h"
#include "frontends/terminal/margins.h"
#include "frontends/terminal/own_caps_lock.h"

namespace {

using terminal::OwnCapsLock;

const std::string kLockKey = terminal::kCapsLockKey;

TEST(TerminalOwnCapsLock, OffAtTheStartOnlyRaisesSmallLettersCapitalsStayCapitals) {
  struct Case {
    std::vector<std::string> typed;
    std::vector<std::string> delivered;
    bool onAfter;
  };
  const std::vector<Case> cases = {
      // Off: a name arrives as typed.
      {{"A", "n", "n", "a"}, {"A", "n", "n", "a"}, false},
      // On: small letters raised, a capital (Shift, or the real Caps Lock) stays one.
      {{kLockKey, "s", "S", "å"_cp, "Ä"_cp, "é"_cp}, {"S", "S", "Å"_cp, "Ä"_cp, "É"_cp}, true},
      {{kLockKey, "1", " ", "\r", "?", console::extendedKey(72)},
       {"1", " ", "\r", "?", console::extendedKey(72)},
       true},
      // The lock's key is never a key of its own.
      {{kLockKey, kLockKey, "j"}, {"j"}, false},
  };
  for (const Case& c : cases) {
    OwnCapsLock lock;
    std::vector<std::string> keys = c.typed;
    EXPECT_EQ(lock.apply(keys), c.onAfter);
    EXPECT_EQ(keys, c.delivered);
    EXPECT_EQ(lock.on(), c.onAfter);
  }
}

TEST(TerminalOwnCapsLock, CtrlLSwitchesItF12IsTheScreenshotKey) {
  terminal::KeyDecoder decoder;
  EXPECT_EQ(decoder.feed("\x0c", 0.0).keys, std::vector<std::string>{kLockKey});
  for (const std::string bytes : {"\x1b[24~", "\x1b[24;1~"})
    EXPECT_EQ(decoder.feed(bytes, 0.0).keys, std::vector<std::string>{console::extendedKey(console::keycode::kF12)})
        << bytes.substr(1);
}

std::string rowOf(const terminal::TermFrame& frame, int row) {
  std::string text;
  for (int column = 0; column < frame.width; ++column) text += frame.at(row, column).glyph;
  return text;
}

TEST(TerminalMargins, TheLockShowsBeneathTheScreenOrOnItsEmptyLastRow) {
  console::Screen screen;
  const std::string hint = terminal::capsLockHint(true);
  EXPECT_EQ(hint, "Caps Lock: PÅ   (Ctrl+L växlar)");
  terminal::TermFrame roomy = terminal::composeFrame(screen, 80, 26, {});
  terminal::writeBeneath(roomy, screen, terminal::screenArea(screen, 80, 26), hint);
  EXPECT_NE(rowOf(roomy, 25).find(hint), std::string::npos);
  // Exactly 25 rows: the screen's last row, where it carries nothing.
  terminal::TermFrame exact = terminal::composeFrame(screen, 80, 25, {});
  terminal::writeBeneath(exact, screen, terminal::screenArea(screen, 80, 25), hint);
  EXPECT_NE(rowOf(exact, 24).find(hint), std::string::npos);
  // A last row in use stays whole.
  screen.cell(25, 1).code = 'X';
  exact = terminal::composeFrame(screen, 80, 25, {});
  const terminal::TermFrame before = exact;
  terminal::writeBeneath(exact, screen, terminal::screenArea(screen, 80, 25), hint);
  EXPECT_EQ(exact.cells, before.cells);
  EXPECT_EQ(terminal::resizeRequest(25, 80), "\x1b[8;25;80t");
}

TEST(TerminalRows, AScreenWithAnEmptyFirstOrLastRowPlaysIn24) {
  struct Case {
    const char* what;
    int markedRow;  // 0: none
    bool lastRowBlue;
    bool cursorOnLast;
    int neededRows;
    int firstShown;  // the screen's first row shown in 24 (0-based)
  };
  const std::vector<Case> cases = {
      {"blank", 0, false, false, 24, 0},
      {"last row used", 25, false, false, 24, 1},
      {"first row used", 1, false, false, 24, 0},
      {"last row of another background", 1, true, false, 24, 0},  // a flat band carries nothing
      {"cursor on the last row", 1, false, true, 25, 0},
  };
  for (const Case& c : cases) {
    console::Screen screen;
    if (c.markedRow) screen.cell(c.markedRow, 40).code = 'X';
    if (c.lastRowBlue)
      for (int column = 1; column <= 80; ++column) screen.cell(25, column).attr = console::makeAttr(7, 1);
    if (c.cursorOnLast) {
      screen.cursorVisible = true;
      screen.cursorRow = 25;
    }
    EXPECT_EQ(terminal::neededRows(screen), c.neededRows) << c.what;
    if (c.neededRows == 25) {
      EXPECT_FALSE(terminal::fitsIn(screen, 80, 24)) << c.what;
      continue;
    }
    EXPECT_TRUE(terminal::fitsIn(screen, 80, 24)) << c.what;
    EXPECT_EQ(terminal::screenArea(screen, 80, 24).firstRow, c.firstShown) << c.what;
    const terminal::TermFrame frame = terminal::composeFrame(screen, 80, 24, {});
    if (c.markedRow) {
      EXPECT_EQ(frame.at(c.markedRow - 1 - c.firstShown, 39).glyph, "X") << c.what;
    }
  }
}

TEST(TerminalRows, TheGraphicsScreenCountsItsPixels) {
  console::Screen screen;
  screen.mode = console::ScreenMode::Graphics;
  screen.pixel(5, 199) = 2;  // the last row's last pixel line
  screen.pixel(5, 0) = 1;
  EXPECT_EQ(terminal::neededRows(screen), 25);
  // Squeezed into 24 rows: no note, and both marks shown (a quadrant of the
  // 40 columns doubled to 80).
  EXPECT_TRUE(terminal::fitsIn(screen, 80, 24));
  const terminal::TermFrame squeezed = terminal::composeFrame(screen, 80, 24, {});
  EXPECT_EQ(rowOf(squeezed, 10).find("Gör terminalen större"), std::string::npos);
  EXPECT_NE(squeezed.at(0, 1).glyph, " ");
  EXPECT_NE(squeezed.at(23, 1).glyph, " ");
  screen.pixel(5, 0) = 0;
  EXPECT_EQ(terminal::neededRows(screen), 24);
  EXPECT_EQ(terminal::screenArea(screen, 80, 24).firstRow, 1);
}

TEST(TerminalLastScreen, RowsTrimmedAndBlankRowsAroundLeftOut) {
  console::Screen screen;
  EXPECT_EQ(terminal::lastScreenText(screen), "");
  screen.cell(3, 2).code = 'A';
  screen.cell(5, 1).code = 0xDB;
  screen.cell(5, 3).code = 0x03;
  EXPECT_EQ(terminal::lastScreenText(screen), " A\n\n█ ♥\n");
}

TEST(TerminalBlink, WakesOnlyForBlinkingTextAtTheVgaRateNeverForTheCursor) {
  console::Screen screen;
  screen.cursorVisible = true;  // the terminal blinks its own cursor
  common::FramePacer pacer(false);
  common::FrameDecision first = pacer.decide(screen, 0.0);
  ASSERT_TRUE(first.present);
  pacer.presented(screen, first, 0.0);
  EXPECT_TRUE(std::isinf(pacer.decide(screen, 1.0).lookAgainAt));
  screen.cell(1, 1).attr = console::makeAttr(30, 5);
  ++screen.version;
  const common::FrameDecision blinking = pacer.decide(screen, 1.0);
  ASSERT_TRUE(blinking.present);
  pacer.presented(screen, blinking, 1.0);
  EXPECT_NEAR(pacer.decide(screen, 1.0).lookAgainAt, 5 * 16.0 / 70.0, 1e-9);  // 1.143 s
}

}  // namespace

// A graphics screen that needs all 25 rows in a terminal of 24 (SKORVATE's
// flight): every text row whole on its nearest row, the first and the last
// (the status and the question) on the terminal's first and last, two text
// rows that meet on one row apart; no text row's pixels left as blocks.
TEST(TerminalRows, TheGraphicsScreenSqueezesInto24WithEveryTextRowWhole) {
  console::Screen screen;
  screen.mode = console::ScreenMode::Graphics;
  const std::vector<std::pair<int, std::string>> texts = {
      {1, "FUEL 123"}, {12, "ROW TWELVE"}, {13, "ROW THIRTEEN"}, {14, "ROW FOURTEEN"}, {25, "Fly again? J/N"}};
  for (const auto& [row, text] : texts) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen.cell(row, static_cast<int>(i) + 1).code = static_cast<std::uint8_t>(text[i]);
      if (text[i] == ' ') continue;
      for (int y = (row - 1) * 8; y < row * 8; ++y) screen.pixel(static_cast<int>(i) * 8 + 3, y) = 3;
    }
  }
  for (int x = 0; x < 320; ++x) screen.pixel(x, 150) = 2;  // the ground, between the text rows
  EXPECT_EQ(terminal::neededRows(screen), 25);
  ASSERT_TRUE(terminal::fitsIn(screen, 80, 24));
  const terminal::TermFrame frame = terminal::composeFrame(screen, 80, 24, {});
  std::vector<int> rowsFound;
  for (const auto& [row, text] : texts) {
    // 40 columns doubled: each character in the left of two cells.
    std::string spaced;
    for (const char c : text) spaced += std::string(1, c) + " ";
    spaced.pop_back();
    int found = -1;
    for (int y = 0; y < 24; ++y)
      if (rowOf(frame, y).find(spaced) != std::string::npos) found = y;
    ASSERT_GE(found, 0) << "row " << row << " is not whole:\n" << rowOf(frame, 11) << "\n" << rowOf(frame, 12);
    EXPECT_LE(std::abs(found - (row - 1) * 23 / 24), 1) << "row " << row;
    rowsFound.push_back(found);
    // The status row on the terminal's first row, the question on its last.
    EXPECT_TRUE(row != 1 || found == 0) << "the first row on " << found;
    EXPECT_TRUE(row != console::kRows || found == 23) << "the last row on " << found;
  }
  std::sort(rowsFound.begin(), rowsFound.end());
  EXPECT_EQ(std::adjacent_find(rowsFound.begin(), rowsFound.end()), rowsFound.end()) << "two text rows on one";
  // The ground shows as blocks, and the text's own pixels do not.
  const int ground = 150 * 24 / 200;
  EXPECT_NE(frame.at(ground, 79).glyph, " ");
  for (int y = 0; y < 24; ++y) {
    if (std::find(rowsFound.begin(), rowsFound.end(), y) == rowsFound.end() && y != ground) {
      EXPECT_EQ(frame.at(y, 6).glyph, " ") << "text pixels as blocks on row " << y;
    }
  }
}
