// Outside text in messages: every control escaped, whatever its encoding, and
// a long quote cut, so a stranger's file can neither drive nor flood the
// terminal that shows the message.
#include "console/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Quoted, EscapesEveryControlAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"\x1b]0;PWNED\a", "\\x1b]0;PWNED\\x07"},  // C0: a title and a bell
      {"a\tb\nc\r", "a\\x09b\\x0ac\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"csi\x9b"
       "2J",
       "csi\\x9b2J"},  // a raw C1 byte, no UTF-8
      {"csi\xc2\x9b"
       "2J",
       "csi\\u009b2J"},            // C1 as UTF-8
      {"\xff\xc3", "\\xff\\xc3"},  // bytes of no UTF-8 character
      {"Måne å ä ö ☺", "Måne å ä ö ☺"},
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& c : cases) EXPECT_EQ(console::quoted(c.text), c.shown) << c.shown;
}

TEST(Quoted, CutsALongQuoteAtItsCharacters) {
  const std::string eighty(console::kQuotedCharacters, 'a');
  EXPECT_EQ(console::quoted(eighty), eighty);
  EXPECT_EQ(console::quoted(eighty + "b"), eighty + "…");
  EXPECT_EQ(console::quoted(std::string(50'000'000, 'x')), std::string(80, 'x') + "…");
  // Characters, not bytes: 80 å are shown whole.
  std::string wide;
  for (std::size_t i = 0; i < console::kQuotedCharacters; ++i) wide += "å";
  EXPECT_EQ(console::quoted(wide), wide);
  EXPECT_EQ(console::quoted(wide + "\x1b"), wide + "…");
}

}  // namespace
