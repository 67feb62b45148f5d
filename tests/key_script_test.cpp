#include "console/key_script.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"

namespace {

using pc::ScriptItem;
using Kind = pc::ScriptItem::Kind;

ScriptItem key(std::string bytes) { return {Kind::Key, std::move(bytes), 0.0}; }

TEST(KeyScript, CharactersNamesAndWaits) {
  const std::vector<ScriptItem> expected = {
      key("1"), key("3"), key("\r"), key("\x1b"), key("\b"), key("\t"), key(" "),
      key(pc::extendedKey(72)), key(pc::extendedKey(80)), key(pc::extendedKey(75)), key(pc::extendedKey(77)),
      key(pc::extendedKey(71)), key(pc::extendedKey(79)), key(pc::extendedKey(59)), key(pc::extendedKey(68)),
      {Kind::CapsLock, "", 0.0}, {Kind::NumLock, "", 0.0}, {Kind::Wait, "", 2.5}, key("{"), key("}")};
  EXPECT_EQ(pc::parseKeyScript("13{Enter}{Esc}{Backspace}{Tab}{Space}{Up}{Down}{Left}{Right}{Home}{End}{F1}{F10}"
                               "{CapsLock}{NumLock}{wait 2.5}{{}"),
            expected);
}

TEST(KeyScript, SwedishLettersArriveAsTheirCodePageCodes) {
  const auto items = pc::parseKeyScript("åäöÅÄÖÇÜÑ");
  const std::string expected = "\x86\x84\x94\x8f\x8e\x99\x80\x9a\xa5";
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].key, std::string(1, expected[i])) << i;
}

TEST(KeyScript, NamesIgnoreCase) {
  EXPECT_EQ(pc::parseKeyScript("{enter}{ENTER}{capslock}"),
            (std::vector<ScriptItem>{key("\r"), key("\r"), {Kind::CapsLock, "", 0.0}}));
}

TEST(KeyScript, BadScriptsNameTheProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{Foo}", "unknown key name {Foo}"},
      {"12{Enter", "unclosed brace at position 3"},
      {"{F11}", "unknown key name {F11}"},
      {"{wait}", "unknown key name {wait}"},
      {"{wait x}", "bad wait"},
      {"{wait -1}", "bad wait"},
      {"€", "cannot be typed"},
      {std::string("\xff"), "not valid UTF-8"},
      {std::string("7\0\x38", 3), "a NUL character at position 2 cannot be typed"},
  };
  for (const auto& [script, message] : cases) {
    try {
      pc::parseKeyScript(script);
      ADD_FAILURE() << script << " was accepted";
    } catch (const pc::ConsoleError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << script << ": " << e.what();
    }
  }
}

TEST(Keyboard, ExtendedKeysComeAsTwoCharactersAndTheBufferHoldsFifteen) {
  pc::Keyboard keyboard;
  EXPECT_TRUE(keyboard.press(pc::extendedKey(72)));
  EXPECT_TRUE(keyboard.press("A"));
  EXPECT_EQ(keyboard.takeChar(), '\0');
  EXPECT_EQ(keyboard.takeChar(), 72);
  EXPECT_EQ(keyboard.takeKey(), "A");
  EXPECT_EQ(keyboard.takeKey(), "");
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.press("x"));
  EXPECT_FALSE(keyboard.press("y"));
  keyboard.discard();
  EXPECT_TRUE(keyboard.empty());
}

}  // namespace
