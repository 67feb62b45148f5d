/*
 * Checks how key scripts, typed characters and UTF-8 bytes become PC key presses. A script string
 * is parsed into a list of items, key presses, lock keys and waits, that is compared whole with a
 * list written by hand. Single characters then go through the script parser, the terminal decoder
 * and, where it is built, the window's text handler, which must all agree with one shared mapping.
 * The last tests cover the UTF-8 decoding and the keyboard buffer.
 */
#include "console/key_script.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/typed_key.h"
#include "frontends/terminal/key_decoder.h"
#ifdef KAVALUNA_HAVE_WINDOW
#include "frontends/window/window_keys.h"
#endif

namespace {

using console::ScriptItem;
using Kind = console::ScriptItem::Kind;

// Builds the expected item for one key press. The last member is a wait's length in seconds, so it
// stays 0.0 here.
ScriptItem key(std::string bytes) { return {Kind::Key, std::move(bytes), 0.0}; }

TEST(KeyScript, CharactersNamesAndWaits) {
  const std::vector<ScriptItem> expected = {key("1"),
                                            key("3"),
                                            key("\r"),
                                            key("\x1b"),
                                            key("\b"),
                                            key("\t"),
                                            key(" "),
                                            key(console::extendedKey(72)),
                                            key(console::extendedKey(80)),
                                            key(console::extendedKey(75)),
                                            key(console::extendedKey(77)),
                                            key(console::extendedKey(71)),
                                            key(console::extendedKey(79)),
                                            key(console::extendedKey(59)),
                                            key(console::extendedKey(68)),
                                            {Kind::CapsLock, "", 0.0},
                                            {Kind::NumLock, "", 0.0},
                                            {Kind::Wait, "", 2.5},
                                            key("{"),
                                            key("}")};
  // The final "{{}" gives two keys: "{{" types an opening brace, and the "}" left over types
  // itself because no name is open.
  EXPECT_EQ(console::parseKeyScript("13{Enter}{Esc}{Backspace}{Tab}{Space}{Up}{Down}{Left}{Right}{Home}{End}{F1}{F10}"
                                    "{CapsLock}{NumLock}{wait 2.5}{{}"),
            expected);
}

TEST(KeyScript, SwedishLettersArriveAsTheirCodePageCodes) {
  const auto items = console::parseKeyScript("åäöÅÄÖÇÜÑ");
  const std::string expected = "\x86\x84\x94\x8f\x8e\x99\x80\x9a\xa5";
  // Each letter takes two bytes in the script but must give one item, so nine are expected, not
  // eighteen. Stopping on a mismatch also keeps the loop below from indexing past the end of
  // expected.
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].key, std::string(1, expected[i])) << i;
}

TEST(KeyScript, NamesIgnoreCase) {
  EXPECT_EQ(console::parseKeyScript("{enter}{ENTER}{capslock}"),
            (std::vector<ScriptItem>{key("\r"), key("\r"), {Kind::CapsLock, "", 0.0}}));
}

TEST(KeyScript, BadScriptsNameTheProblem) {
  // Positions in messages count from 1: in "12{Enter" the brace has index 2 and is reported at 3.
  // A bare {wait} falls through to the key names, while {wait followed by something unusable is
  // reported as a bad wait.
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
      console::parseKeyScript(script);
      // Reached only if the parser did not throw. Without it, a script wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << script << " was accepted";
    } catch (const console::ConsoleError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << script << ": " << e.what();
    }
  }
}

// The key script, the terminal and the window type a character alike:
// its code page 437 code, or nothing for what the PC keyboard cannot type.
TEST(TypedKey, EveryWayOfTypingGivesTheSameKey) {
  // The NUL case is built with an explicit length, since a plain literal would end at the NUL and
  // give an empty string.
  const std::vector<std::pair<std::string, std::optional<char>>> cases = {
      {"a", 'a'},          {"Z", 'Z'},          {"?", '?'},          {"å", '\x86'},
      {"Ö", '\x99'},       {"é", '\x82'},       {"½", '\xab'},       {"♥", '\x03'},
      {"€", std::nullopt}, {"ą", std::nullopt}, {"😀", std::nullopt}, {std::string(1, '\0'), std::nullopt}};
  for (const auto& [character, expected] : cases) {
    EXPECT_EQ(console::keyForTypedCharacter(std::string_view(character)), expected) << character;
    std::vector<std::string> keys;
    // Stays empty for a character that cannot be typed, so the comparisons below then demand that
    // no key arrives at all.
    if (expected) keys.emplace_back(1, *expected);

    std::vector<std::string> scripted;
    try {
      // The whole script is parsed before the loop body first runs, so a refusal leaves scripted
      // empty, matching the empty keys.
      for (const auto& item : console::parseKeyScript(character)) scripted.push_back(item.key);
    } catch (const console::ConsoleError&) {
      // A script refuses what cannot be typed; the others drop it.
    }
    EXPECT_EQ(scripted, keys) << "key script: " << character;

    if (character != std::string(1, '\0')) {  // a terminal's byte 0 is Ctrl+@, a key of its own
      // A new decoder for each character, so no bytes held from an earlier case can affect this
      // one.
      terminal::KeyDecoder decoder;
      EXPECT_EQ(decoder.feed(character, 0.0).keys, keys) << "terminal: " << character;
    }
#ifdef KAVALUNA_HAVE_WINDOW
    EXPECT_EQ(window::consoleKeysForText(character), keys) << "window: " << character;
#endif
  }
  EXPECT_EQ(console::keyForTypedCharacter(std::string_view("\xc3")), std::nullopt);  // half a character
}

TEST(Utf8, SequenceLengthsAndCharacters) {
  // Continuation bytes (0x80, 0xBF) and bytes that start no sequence (0xF8, 0xFF) count as length
  // 1, never 0.
  const std::vector<std::pair<unsigned char, std::size_t>> lengths = {{'a', 1},  {0x80, 1}, {0xBF, 1}, {0xC3, 2},
                                                                      {0xE2, 3}, {0xF0, 4}, {0xF8, 1}, {0xFF, 1}};
  for (const auto& [lead, length] : lengths) EXPECT_EQ(console::utf8SequenceLength(lead), length) << int(lead);
  // Only the first character is decoded: "å" uses two bytes and the "!" after it is left alone. A
  // length of 0, as below, means no valid character was found.
  EXPECT_EQ(console::decodeUtf8Character("å!").codePoint, U'å');
  EXPECT_EQ(console::decodeUtf8Character("å!").length, 2u);
  EXPECT_EQ(console::decodeUtf8Character("\xe2\x99").length, 0u);      // cut short
  EXPECT_EQ(console::decodeUtf8Character("\xc0\x80").length, 0u);      // overlong NUL
  EXPECT_EQ(console::decodeUtf8Character("\xed\xa0\x80").length, 0u);  // a surrogate
  EXPECT_EQ(console::decodeUtf8Character("").length, 0u);
}

TEST(Keyboard, ExtendedKeysComeAsTwoCharactersAndTheBufferHoldsFifteen) {
  console::Keyboard keyboard;
  EXPECT_TRUE(keyboard.press(console::extendedKey(72)));
  EXPECT_TRUE(keyboard.press("A"));
  // An extended key is a NUL followed by its code, so reading by character takes two calls for the
  // one press, while takeKey hands back a whole key.
  EXPECT_EQ(keyboard.takeChar(), '\0');
  EXPECT_EQ(keyboard.takeChar(), 72);
  EXPECT_EQ(keyboard.takeKey(), "A");
  EXPECT_EQ(keyboard.takeKey(), "");
  // The buffer is empty again here, as the empty takeKey result shows, so exactly fifteen presses
  // fit and the sixteenth is refused.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.press("x"));
  EXPECT_FALSE(keyboard.press("y"));
  keyboard.discard();
  EXPECT_TRUE(keyboard.empty());
}

}  // namespace
