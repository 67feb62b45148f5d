// The terminal front end's own Caps Lock, what it says around the screen,
// the last screen it leaves in the scrollback, and when it wakes to blink.
#include <gtest/gtest.h>

#include <cmath>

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

const std::string kF12 = console::extendedKey(terminal::kCapsLockKeyCode);

TEST(TerminalOwnCapsLock, OnAtTheStartLettersArriveAsAPcWithCapsLockDeliversThem) {
  struct Case {
    std::vector<std::string> typed;
    std::vector<std::string> delivered;
    bool onAfter;
  };
  const std::vector<Case> cases = {
      {{"d", "a", "j"}, {"D", "A", "J"}, true},
      {{"S", "H"}, {"s", "h"}, true},  // typed with Shift, as Caps Lock and Shift give
      {{"å"_cp, "Ä"_cp, "ö"_cp, "é"_cp}, {"Å"_cp, "ä"_cp, "Ö"_cp, "É"_cp}, true},
      {{"1", " ", "\r", "?", console::extendedKey(72)}, {"1", " ", "\r", "?", console::extendedKey(72)}, true},
      // F12 switches the lock and is never a key of its own.
      {{"a", kF12, "a", "A"}, {"A", "a", "A"}, false},
      {{kF12, kF12, "j"}, {"J"}, true},
  };
  for (const Case& c : cases) {
    OwnCapsLock lock;
    std::vector<std::string> keys = c.typed;
    EXPECT_EQ(lock.apply(keys), !c.onAfter);
    EXPECT_EQ(keys, c.delivered);
    EXPECT_EQ(lock.on(), c.onAfter);
  }
}

TEST(TerminalOwnCapsLock, F12FromEveryTerminalIsTheSwitch) {
  for (const std::string bytes : {"\x1b[24~", "\x1b[24;1~"}) {
    terminal::KeyDecoder decoder;
    EXPECT_EQ(decoder.feed(bytes, 0.0).keys, std::vector<std::string>{kF12}) << bytes.substr(1);
  }
}

std::string rowOf(const terminal::TermFrame& frame, int row) {
  std::string text;
  for (int column = 0; column < frame.width; ++column) text += frame.at(row, column).glyph;
  return text;
}

TEST(TerminalMargins, TheLockShowsBeneathTheScreenWhereARowIsSpare) {
  console::Screen screen;
  terminal::TermFrame roomy = terminal::composeFrame(screen, 80, 26, {});
  terminal::writeBeneath(roomy, terminal::screenArea(screen, 80, 26), terminal::capsLockHint(true));
  EXPECT_NE(rowOf(roomy, 25).find("Caps Lock: PÅ / ON   (F12 växlar / toggles)"), std::string::npos);
  terminal::TermFrame exact = terminal::composeFrame(screen, 80, 25, {});
  const terminal::TermFrame before = exact;
  terminal::writeBeneath(exact, terminal::screenArea(screen, 80, 25), terminal::capsLockHint(false));
  EXPECT_EQ(exact.cells, before.cells);  // no row to spare: the screen stays whole
  EXPECT_EQ(terminal::resizeRequest(25, 80), "\x1b[8;25;80t");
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
