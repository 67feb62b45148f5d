#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "frontends/terminal/key_decoder.h"

namespace {

using terminal::KeyDecoder;

std::vector<std::string> keysOf(const std::string& bytes) {
  KeyDecoder decoder;
  auto out = decoder.feed(bytes, 0.0);
  auto rest = decoder.flush(1.0);
  out.keys.insert(out.keys.end(), rest.keys.begin(), rest.keys.end());
  return out.keys;
}

TEST(TerminalKeys, SequencesAndCharactersAsATable) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a1 ", {"a", "1", " "}},
      {"\r", {"\r"}},
      {"\n", {"\r"}},
      {"\x7f", {"\b"}},
      {"\b", {"\b"}},
      {"\t", {"\t"}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D",
       {console::extendedKey(72), console::extendedKey(80), console::extendedKey(77), console::extendedKey(75)}},
      {"\x1bOA\x1bOD", {console::extendedKey(72), console::extendedKey(75)}},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~",
       {console::extendedKey(71), console::extendedKey(79), console::extendedKey(71), console::extendedKey(79)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {console::extendedKey(82), console::extendedKey(83), console::extendedKey(73), console::extendedKey(81)}},
      {"\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~",
       {console::extendedKey(59), console::extendedKey(62), console::extendedKey(63), console::extendedKey(64),
        console::extendedKey(68)}},
      {"\x1b[[A\x1b[[E", {console::extendedKey(59), console::extendedKey(63)}},
      {"\x1b[1;5C", {console::extendedKey(77)}},  // with a modifier: still the arrow
      {"\x1b[99~x", {"x"}},                       // a sequence no PC key makes is dropped
      {"åäöÅÄÖ", {"\x86", "\x84", "\x94", "\x8f", "\x8e", "\x99"}},
      {"ÇÜÑ", {"\x80", "\x9a", "\xa5"}},
      {"€x", {"x"}},                                       // nothing on the PC keyboard types it
      {"\xe9\x1b[A", {"\xe9", console::extendedKey(72)}},  // a stray Latin-1 byte, then an arrow
      // Ctrl+@ is the PC's extended key 3: a lone 0 would swallow the next key.
      {std::string("\0x", 2), {console::extendedKey(3), "x"}},
      {std::string("\xc3\0x", 3), {"\xc3", console::extendedKey(3), "x"}},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(keysOf(bytes), expected) << bytes;
}

TEST(TerminalKeys, ALoneEscIsToldApartFromASequenceByThePause) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\x1b", 1.0).keys.empty());
  EXPECT_TRUE(decoder.flush(1.01).keys.empty());  // the rest of a sequence may still come
  EXPECT_EQ(decoder.flush(1.0 + KeyDecoder::kEscapeSeconds).keys, std::vector<std::string>{"\x1b"});
  // A sequence split over two reads is still one key.
  EXPECT_TRUE(decoder.feed("\x1b[", 2.0).keys.empty());
  EXPECT_EQ(decoder.feed("A", 2.01).keys, std::vector<std::string>{console::extendedKey(72)});
  // Esc followed at once by an ordinary character.
  EXPECT_EQ(keysOf("\x1bx"), (std::vector<std::string>{"\x1b", "x"}));
}

TEST(TerminalKeys, SplitUtf8CharactersWaitForTheirRest) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.feed("\xc3", 0.0).keys.empty());
  EXPECT_EQ(decoder.feed("\xa5", 0.0).keys, std::vector<std::string>{"\x86"});
}

TEST(TerminalKeys, CtrlCInterrupts) {
  KeyDecoder decoder;
  const auto interrupt = decoder.feed("\x03", 0.0);
  EXPECT_TRUE(interrupt.interrupt);
  EXPECT_TRUE(interrupt.keys.empty());
}

TEST(TerminalKeys, TheTerminalsAnswersAreNeverTyped) {
  // Device attributes, and the kitty keyboard protocol's answer.
  KeyDecoder decoder;
  const auto plain = decoder.feed("\x1b[?62;22c5", 0.0);
  EXPECT_EQ(plain.keys, std::vector<std::string>{"5"});
  EXPECT_FALSE(plain.keyboardProtocol);
  EXPECT_TRUE(decoder.feed("\x1b[?0u\x1b[?62c", 0.0).keyboardProtocol);
}

TEST(TerminalKeys, KittyKeyboardProtocolKeysCarryTheLocks) {
  KeyDecoder decoder;
  decoder.setKeyboardProtocol(true);
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
    bool caps;
    bool num;
  };
  const std::vector<Case> cases = {
      {"\x1b[97;65;65u", {"A"}, true, false},       // a with Caps Lock: text "A"
      {"\x1b[97u", {"a"}, false, false},            // no modifiers: no locks
      {"\x1b[97;129u", {"a"}, false, true},         // Num Lock on
      {"\x1b[97;2u", {"A"}, false, false},          // Shift, no text field
      {"\x1b[229;65;197u", {"\x8f"}, true, false},  // å with Caps Lock: Å
      {"\x1b[13u\x1b[27u\x1b[127u\x1b[9u", {"\r", "\x1b", "\b", "\t"}, false, false},
      {"\x1b[57358;65u", {}, true, false},                      // the Caps Lock key itself
      {"\x1b[1;65A", {console::extendedKey(72)}, true, false},  // an arrow with Caps Lock
      {"\x1b[5;129~", {console::extendedKey(73)}, false, true},
      {"\x1b[97;65:3u", {}, true, false},    // a release types nothing
      {"\x1b[57401u", {"2"}, false, false},  // keypad 2
  };
  for (const Case& c : cases) {
    const auto out = decoder.feed(c.bytes, 0.0);
    EXPECT_EQ(out.keys, c.keys) << c.bytes;
    EXPECT_TRUE(out.locksReported) << c.bytes;
    EXPECT_EQ(out.capsLock, c.caps) << c.bytes;
    EXPECT_EQ(out.numLock, c.num) << c.bytes;
  }
  EXPECT_TRUE(decoder.feed("\x1b[99;5u", 0.0).interrupt);  // Ctrl+C
}

TEST(TerminalKeys, KittyPressesAndReleasesInOrderTheTerminalsRepeatsLeftOut) {
  KeyDecoder decoder;
  decoder.setKeyboardProtocol(true);
  using Change = terminal::DecodedInput::KeyChange;
  const std::string up = console::extendedKey(72);
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
    std::vector<Change> changes;
  };
  const std::vector<Case> cases = {
      // An arrow held: pressed, repeated twice by the terminal, let go.
      {"\x1b[1;1:1A\x1b[1;1:2A\x1b[1;1:2A\x1b[1;1:3A", {up}, {{0x10000 + 72, true, {up}}, {0x10000 + 72, false, {}}}},
      // A letter pressed with no event given (a press), its repeat, its release.
      {"\x1b[97;1;97u\x1b[97;1:2;97u\x1b[97;1:3u", {"a"}, {{97, true, {"a"}}, {97, false, {}}}},
      // Shift goes down and types nothing; PgDn's press and release.
      {"\x1b[57441;2u\x1b[6;1:1~\x1b[6;1:3~",
       {console::extendedKey(81)},
       {{57441, true, {}}, {0x10000 + 81, true, {console::extendedKey(81)}}, {0x10000 + 81, false, {}}}},
  };
  for (const Case& c : cases) {
    const auto out = decoder.feed(c.bytes, 0.0);
    EXPECT_EQ(out.keys, c.keys) << c.bytes.substr(1);
    EXPECT_EQ(out.changes, c.changes) << c.bytes.substr(1);
  }
  // Outside the protocol an arrow is a key and nothing more.
  KeyDecoder plain;
  EXPECT_TRUE(plain.feed("\x1b[A", 0.0).changes.empty());
}

TEST(TerminalKeys, OtherTerminalsModifiersSayNothingOfTheLocks) {
  KeyDecoder decoder;
  const auto out = decoder.feed("\x1b[1;5C\x1b[99;5u", 0.0);
  EXPECT_FALSE(out.locksReported);
  EXPECT_EQ(out.keys, std::vector<std::string>{console::extendedKey(77)});
}

TEST(TerminalKeys, EndlessParameterRunsEndWithoutGrowingForever) {
  KeyDecoder decoder;
  const auto out = decoder.feed("\x1b[" + std::string(100, '1') + "x", 0.0);
  EXPECT_FALSE(decoder.pending());
  EXPECT_LE(out.keys.size(), 2u);
}

// A crafted paste: a sequence too long to be a key, then a key typed after
// it. However the bytes are cut into reads, the sequence types nothing (its
// tail once started VOVEZU from the menu) and the key after it arrives.
TEST(TerminalKeys, AnOverlongSequenceIsDroppedWholeHoweverItIsSplit) {
  const std::string sequence = "\x1b[" + std::string(70, '1') + ";" + std::string(30, '2') + "1~";
  for (const std::string& after : {std::string("x"), std::string("\x1b[A")}) {
    const std::string bytes = sequence + after;
    const std::vector<std::string> expected = {after == "x" ? "x" : console::extendedKey(72)};
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      std::vector<std::string> keys = decoder.feed(bytes.substr(0, split), 0.0).keys;
      for (const std::string& key : decoder.feed(bytes.substr(split), 0.01).keys) keys.push_back(key);
      for (const std::string& key : decoder.flush(1.0).keys) keys.push_back(key);
      EXPECT_EQ(keys, expected) << "split at " << split;
    }
  }
}

// Mouse reports come when something else left the terminal's reporting on:
// the old X10 form's three bytes are any bytes ("5" among them), the newer
// forms end in M or m. None is typed, split or whole.
TEST(TerminalKeys, MouseReportsAreDroppedNeverTyped) {
  const std::vector<std::string> reports = {"\x1b[M5%%", "\x1b[M !!", "\x1b[<0;12;5M", "\x1b[<0;12;5m",
                                            "\x1b[32;12;5M"};
  for (const std::string& report : reports) {
    EXPECT_EQ(keysOf(report + "q"), std::vector<std::string>{"q"}) << report;
    for (std::size_t split = 1; split < report.size(); ++split) {
      KeyDecoder decoder;
      std::vector<std::string> keys = decoder.feed(report.substr(0, split), 0.0).keys;
      for (const std::string& key : decoder.feed(report.substr(split) + "q", 0.01).keys) keys.push_back(key);
      EXPECT_EQ(keys, std::vector<std::string>{"q"}) << report << " split at " << split;
    }
  }
  // A report cut short by the end of input is dropped, not typed.
  EXPECT_TRUE(keysOf("\x1b[M5").empty());
}

TEST(TerminalKeys, FocusOutIsReportedFocusInTypesNothing) {
  KeyDecoder decoder;
  decoder.setKeyboardProtocol(true);
  const auto out = decoder.feed("\x1b[O", 0.0);
  EXPECT_TRUE(out.focusLost);
  EXPECT_TRUE(out.keys.empty());
  const auto back = decoder.feed("\x1b[I", 0.1);
  EXPECT_FALSE(back.focusLost);
  EXPECT_TRUE(back.keys.empty());
  EXPECT_NE(std::string(terminal::kPushKeyboardProtocol).find("\x1b[?1004h"), std::string::npos);
  EXPECT_NE(std::string(terminal::kPopKeyboardProtocol).find("\x1b[?1004l"), std::string::npos);
}

}  // namespace
