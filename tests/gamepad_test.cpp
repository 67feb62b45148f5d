// The pad's one mapping: what each button types in each program, the picker
// of the program's keys, held buttons repeating at the PC's pace, the words
// the front ends show, and every key a program takes reachable on the pad.
#include "frontends/common/gamepad.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/keyboard.h"
#include "frontends/common/pad_script.h"
#include "frontends/common/pad_words.h"
#include "frontends/common/typematic.h"

namespace {

using common::Gamepad;
using common::PadButton;

const char* const kPrograms[] = {"KAVALUNA", "VELMORI", "VOVEZU", "EIGHT", "ZUDOR", "SKORVATE", "TOWERS"};

std::vector<std::string> typed(Gamepad& pad, const std::vector<PadButton>& buttons, const std::string& program,
                               bool caps = false, bool yesNo = false) {
  std::vector<std::string> keys;
  for (PadButton button : buttons) {
    const common::PadPress press = pad.press(button, program, caps, yesNo);
    keys.insert(keys.end(), press.keys.begin(), press.keys.end());
  }
  return keys;
}

TEST(Gamepad, ButtonsTypeTheirKeysWhereTheProgramTakesThem) {
  const std::string left = console::extendedKey(console::keycode::kLeft);
  const std::string up = console::extendedKey(console::keycode::kUp);
  struct Case {
    const char* program;
    PadButton button;
    std::vector<std::string> keys;
  } cases[] = {
      {"SKORVATE", PadButton::A, {"\r"}}, {"SKORVATE", PadButton::B, {"\x1b"}}, {"SKORVATE", PadButton::Left, {left}},
      {"ZUDOR", PadButton::Up, {up}},     {"TOWERS", PadButton::Start, {"\r"}}, {"KAVALUNA", PadButton::Start, {}},
      {"VOVEZU", PadButton::Back, {}},
  };
  for (const Case& c : cases) {
    for (bool yesNo : {false, true}) {
      Gamepad pad;
      SCOPED_TRACE(std::string(c.program) + " " + std::string(common::padButtonName(c.button)));
      EXPECT_EQ(typed(pad, {c.button}, c.program, false, yesNo), c.keys);
    }
  }
}

// X and Y type J and N only while a yes-or-no question waits for them, in
// every program: a name in VOVEZU or SKORVATE's initials never gets a J or
// an N from them.
TEST(Gamepad, XAndYAnswerOnlyAQuestion) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    for (bool caps : {false, true}) {
      Gamepad pad;
      EXPECT_EQ(typed(pad, {PadButton::X, PadButton::Y}, program, caps, false), std::vector<std::string>{});
      EXPECT_EQ(typed(pad, {PadButton::X, PadButton::Y}, program, caps, true),
                caps ? (std::vector<std::string>{"J", "N"}) : (std::vector<std::string>{"j", "n"}));
      // With the picker open as well.
      pad.press(PadButton::Back, program, caps, true);
      EXPECT_EQ(typed(pad, {PadButton::Y}, program, caps, true), std::vector<std::string>{caps ? "N" : "n"});
      EXPECT_EQ(typed(pad, {PadButton::Y}, program, caps, false), std::vector<std::string>{});
    }
  }
}

TEST(Gamepad, PickerOffersTheProgramsKeysAndTypesTheChosenOne) {
  Gamepad pad;
  EXPECT_TRUE(pad.press(PadButton::Start, "KAVALUNA", false, false).changedPicker);
  ASSERT_TRUE(pad.pickerOpen());
  EXPECT_EQ(pad.pickerRows(),
            (common::KeyRows{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, {"Enter"}, {"Escape", "CapsLock"}}));
  // Along the row and round, up past the top to the last row and back.
  EXPECT_EQ(typed(pad, {PadButton::Left, PadButton::A}, "KAVALUNA"), std::vector<std::string>{"0"});
  EXPECT_EQ(typed(pad, {PadButton::Up, PadButton::Right, PadButton::A}, "KAVALUNA"), std::vector<std::string>{"\x1b"});
  EXPECT_EQ(pad.pickedKey(), "Escape");
  EXPECT_TRUE(pad.press(PadButton::Right, "KAVALUNA", false, false).changedPicker);
  EXPECT_TRUE(pad.press(PadButton::A, "KAVALUNA", false, false).toggleCapsLock);
  EXPECT_TRUE(pad.pickerOpen());  // it stays for a name of several letters
  // A program that starts closes it.
  EXPECT_TRUE(pad.follow("VOVEZU"));
  EXPECT_FALSE(pad.pickerOpen());
  // Letters come in the case the Caps Lock gives them; B closes.
  EXPECT_EQ(typed(pad, {PadButton::Back, PadButton::Down, PadButton::A, PadButton::B, PadButton::A}, "VOVEZU", true),
            (std::vector<std::string>{"Q", "\r"}));
  EXPECT_EQ(typed(pad,
                  {PadButton::Back, PadButton::Down, PadButton::Down, PadButton::Right, PadButton::Right,
                   PadButton::Right, PadButton::Right, PadButton::Right, PadButton::Right, PadButton::Right,
                   PadButton::Right, PadButton::Right, PadButton::Right, PadButton::A},
                  "VOVEZU", false),
            std::vector<std::string>{"\x84"});  // ä
}

// Every key a program's screens take (its own, Esc and Caps Lock) is
// reached by its route, in both cases, asked a question or not, and typing
// the route types it alone.
TEST(Gamepad, EveryKeyOfEveryProgramIsReachable) {
  for (const char* program : kPrograms) {
    for (int state = 0; state < 4; ++state) {
      const bool caps = (state & 1) != 0;
      const bool yesNo = (state & 2) != 0;
      common::KeyRows rows = common::screenKeys(program);
      rows.push_back({"Escape"});
      for (const auto& row : rows) {
        for (const std::string& name : row) {
          const std::string key = common::consoleKeyFor(name, caps);
          SCOPED_TRACE(std::string(program) + " " + name);
          ASSERT_FALSE(key.empty());
          const auto route = common::padRoute(key, program, caps, yesNo);
          ASSERT_TRUE(route);
          Gamepad pad;
          EXPECT_EQ(typed(pad, *route, program, caps, yesNo), std::vector<std::string>{key});
          EXPECT_FALSE(pad.pickerOpen());
        }
      }
      const auto caps_route = common::padRoute("CapsLock", program, caps, yesNo);
      ASSERT_TRUE(caps_route);
      Gamepad pad;
      int toggles = 0;
      for (PadButton button : *caps_route) toggles += pad.press(button, program, caps, yesNo).toggleCapsLock ? 1 : 0;
      EXPECT_EQ(toggles, 1);
    }
  }
  EXPECT_FALSE(common::padRoute("q", "TOWERS", false, false));
  // A J in TOWERS only while a question asks for one.
  EXPECT_FALSE(common::padRoute("j", "TOWERS", false, false));
  EXPECT_EQ(common::padRoute("j", "TOWERS", false, true), std::vector<PadButton>{PadButton::X});
}

// Whatever is pressed, the pad types only keys the running program takes
// (its own, Enter, Esc and the arrows, J and N while a question is asked),
// and at most one key a button.
TEST(Gamepad, RandomButtonsTypeOnlyTheProgramsKeys) {
  std::mt19937 random(35);
  for (const char* program : kPrograms) {
    std::set<std::string> allowed = {"\r", "\x1b"};
    for (int code : {console::keycode::kUp, console::keycode::kDown, console::keycode::kLeft, console::keycode::kRight})
      allowed.insert(console::extendedKey(code));
    for (bool caps : {false, true})
      for (const auto& row : common::screenKeys(program))
        for (const std::string& name : row) allowed.insert(common::consoleKeyFor(name, caps));
    Gamepad pad;
    bool caps = false;
    for (int i = 0; i < 5000; ++i) {
      const auto button = static_cast<PadButton>(random() % common::kPadButtonCount);
      const bool yesNo = random() % 4 == 0;
      const common::PadPress press = pad.press(button, program, caps, yesNo);
      if (press.toggleCapsLock) caps = !caps;
      ASSERT_LE(press.keys.size(), 1u);
      for (const std::string& key : press.keys)
        ASSERT_TRUE(allowed.count(key) || (yesNo && (key == "j" || key == "n" || key == "J" || key == "N")))
            << program << " typed a stray key";
      if (pad.pickerOpen()) {
        ASSERT_LT(pad.pickedColumn(), pad.pickerRows()[pad.pickedRow()].size());
      }
    }
  }
}

// A held d-pad button types its arrow as a held key does: once, then from
// half a second on 10.9 times a second, until it is let go.
TEST(Gamepad, HeldButtonsRepeatAtThePcsPace) {
  Gamepad pad;
  common::Typematic typematic;
  const common::PadPress press = pad.press(PadButton::Right, "SKORVATE", false, false);
  typematic.keyDown(common::padHoldId(PadButton::Right), press.keys, 0.0);
  std::vector<double> at;
  for (const auto& repeat : typematic.takeDue(1.5)) at.push_back(repeat.at);
  typematic.keyUp(common::padHoldId(PadButton::Right));
  ASSERT_EQ(at.size(), 11u);
  EXPECT_DOUBLE_EQ(at.front(), 0.5);
  EXPECT_NEAR(at[10] - at[9], 1.0 / 10.9, 1e-9);
  EXPECT_TRUE(typematic.takeDue(10.0).empty());
}

TEST(Gamepad, NotesSayWhatTheButtonsDoInEitherLanguage) {
  Gamepad pad;
  EXPECT_EQ(common::padNote(pad, "EIGHT", true, console::Language::Swedish),
            "handkontroll: A Enter, B Esc, X J, Y N, Back tangenter");
  EXPECT_EQ(common::padNote(pad, "EIGHT", false, console::Language::Swedish),
            "handkontroll: A Enter, B Esc, Back tangenter");
  EXPECT_EQ(common::padNote(pad, "TOWERS", false, console::Language::English), "pad: A Enter, B Esc, Back keys");
  pad.press(PadButton::Back, "EIGHT", false, false);
  pad.press(PadButton::Down, "EIGHT", false, false);
  EXPECT_EQ(common::padNote(pad, "EIGHT", false, console::Language::Swedish),
            "välj: [Mellanslag] Enter; A skriver, B stänger");
  EXPECT_EQ(common::padNote(pad, "EIGHT", false, console::Language::English),
            "choose: [Space] Enter; A types, B closes");
  pad.press(PadButton::Down, "EIGHT", false, false);
  EXPECT_EQ(common::padNote(pad, "EIGHT", false, console::Language::English),
            "choose: [Esc] Caps Lock; A types, B closes");
}

TEST(PadKeyPlayer, TypesEachKeyWhenDueAndRefusesWhatThePadCannotType) {
  common::PadKeyPlayer player(console::parseKeyScript("3{wait 2}{Enter}q"));
  EXPECT_EQ(player.take(0.0, "KAVALUNA", false, false),
            (std::vector<PadButton>{PadButton::Back, PadButton::Right, PadButton::Right, PadButton::A, PadButton::B}));
  EXPECT_DOUBLE_EQ(player.readyAt(), 2.0);
  EXPECT_TRUE(player.take(1.9, "TOWERS", false, false).empty());
  EXPECT_EQ(player.take(2.0, "TOWERS", false, false), std::vector<PadButton>{PadButton::A});
  // The q waits for a program that takes it, a while, then is an error.
  EXPECT_TRUE(player.take(2.0, "TOWERS", false, false).empty());
  EXPECT_TRUE(player.take(6.9, "TOWERS", false, false).empty());
  EXPECT_EQ(player.take(6.95, "VOVEZU", false, false),
            (std::vector<PadButton>{PadButton::Back, PadButton::Down, PadButton::A, PadButton::B}));
  common::PadKeyPlayer stuck(console::parseKeyScript("q"));
  EXPECT_TRUE(stuck.take(1.0, "TOWERS", false, false).empty());
  EXPECT_THROW(stuck.take(6.0, "TOWERS", false, false), console::ConsoleError);
}

}  // namespace
