// Formatted output and the plain number text.
#include "console/using_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"

namespace {

using console::UsingValue;

struct Case {
  const char* templ;  // UTF-8, as written in the programs
  std::vector<UsingValue> values;
  const char* expected;  // UTF-8
};

// The formatter works on code page 437, where a character is one byte and field widths can be
// counted in bytes. Template and text values are converted on the way in and the result on the way
// out, so the tables can stay in UTF-8; numbers pass unchanged.
void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<UsingValue> values = c.values;
    for (UsingValue& v : values) {
      if (auto* text = std::get_if<std::string>(&v)) *text = console::toCp437(*text);
    }
    EXPECT_EQ(console::toUtf8(console::formatUsing(console::toCp437(c.templ), values)), c.expected)
        << "template " << c.templ;
  }
}

// Makes the literal a std::string first, so the value is plainly the text alternative and not a
// number.
UsingValue text(const char* s) { return std::string(s); }

// In the "Välj variant" templates the closing "!" is itself a text field. The one value has gone
// to "&", so output stops just ahead of it and the mark never appears.
TEST(FormatUsing, TemplatesOfThePrograms) {
  expectCases({
      {"Kvar = ##", {37.0}, "Kvar = 37"},
      {"Kvar = ##", {5.0}, "Kvar =  5"},
      {"Jag har ## kort", {7.0}, "Jag har  7 kort"},
      {"Du  vann. 0 poäng mot ### poäng. Igen ?", {45.0}, "Du  vann. 0 poäng mot  45 poäng. Igen ?"},
      {"Jag vann. 0 poäng mot ### poäng. Igen ?", {999.0}, "Jag vann. 0 poäng mot 999 poäng. Igen ?"},
      {"Du  ═► ####", {63.0}, "Du  ═►   63"},
      {"Jag ═► ####", {9999.0}, "Jag ═► 9999"},
      {" Välj variant,&, [1 eller 2] !", {text("")}, " Välj variant,, [1 eller 2] "},
      {" Välj variant,&, [1 eller 2] !", {text("ÅSA")}, " Välj variant,ÅSA, [1 eller 2] "},
      {" Won:###  Losed:###  Tie:###", {0.0, 0.0, 1.0}, " Won:  0  Losed:  0  Tie:  1"},
      {" Won:###  Losed:###  Tie:###", {12.0, 345.0, 6.0}, " Won: 12  Losed:345  Tie:  6"},
      {"Player #", {1.0}, "Player 1"},
      {"Player #", {2.0}, "Player 2"},
      {"Vikt +##.## Bränsle=###.#", {0.18, 100.0}, "Vikt  +0.18 Bränsle=100.0"},
      {"Vikt +##.## Bränsle=###.#", {-1.5, 37.25}, "Vikt  -1.50 Bränsle= 37.3"},
      {"Vikt +##.## Bränsle=###.#", {12.345, 0.0}, "Vikt +12.35 Bränsle=  0.0"},
      {"[# till ##]", {1.0, 13.0}, "[1 till 13]"},
      {" för ## brickor  ", {13.0}, " för 13 brickor  "},
      {" Stopptid : #### sek", {125.0}, " Stopptid :  125 sek"},
      {"Klart efter #### förflyttningar", {8191.0}, "Klart efter 8191 förflyttningar"},
      {" Antal ##### ", {1.0}, " Antal     1 "},
  });
}

// Rounding happens once, at the field's last decimal: 1.4999 gives 1 and does not climb by way of
// 1.5. The sign is settled after the rounding, which is why -0.04 loses its minus.
TEST(FormatUsing, RoundsHalfAwayFromZeroAtTheFieldsDecimals) {
  expectCases({
      {"##", {2.5}, " 3"},
      {"##", {-2.5}, "-3"},
      {"##", {1.4999}, " 1"},
      {"##", {0.4}, " 0"},
      {"##.##", {0.125}, " 0.13"},
      {"##.##", {-0.125}, "-0.13"},
      {"##.##", {2.675}, " 2.68"},  // the decimal the program computed, not its binary neighbour
      {"###.#", {99.95}, "100.0"},
      {"##.##", {0.1 + 0.2}, " 0.30"},
      {"##.#", {-0.04}, " 0.0"},  // rounded to nothing: no minus
      {"###", {0.0}, "  0"},
  });
}

// A "+" in the template adds a position for the sign, ahead of the number or behind it; without
// one, a minus uses up a digit position. So -0.5 in "#.##" has its single place taken by the minus
// and drops the zero, while 0.06 in "+#.##" keeps it.
TEST(FormatUsing, SignsAndTheZeroAheadOfThePoint) {
  expectCases({
      {"#", {-5.0}, "%-5"},  // the minus takes a digit position
      {"##", {-5.0}, "-5"},
      {"+##", {5.0}, " +5"},
      {"+##", {-5.0}, " -5"},
      {"+##", {0.0}, " +0"},
      {"##+", {5.0}, " 5+"},
      {"##+", {-5.0}, " 5-"},
      {"##.##", {0.5}, " 0.50"},
      {"##.##", {-0.5}, "-0.50"},
      {"#.##", {-0.5}, "-.50"},  // no room for the zero
      {"+#.##", {0.06}, "+0.06"},
  });
}

// The width is judged on the finished text, sign and rounding included: 9.96 becomes "10.0", four
// characters for a field of three. No digits are cut, so what follows moves to the right.
TEST(FormatUsing, NumberWiderThanItsFieldIsWrittenInFullBehindAPercentSign) {
  expectCases({
      {"###", {1234.0}, "%1234"},
      {"##", {-10.0}, "%-10"},
      {"##.#", {123.45}, "%123.5"},
      {"#.#", {9.96}, "%10.0"},  // the rounding carries it out of the field
      {"+#", {12.0}, "%+12"},
      {"mot ### poäng", {1000.0}, "mot %1000 poäng"},
  });
}

// Literal text ahead of the unfilled field is still written; everything after it, literals
// included, is dropped. A template with no fields is written whole when there are no values.
TEST(FormatUsing, StopsAtTheFirstFieldWithNoValueLeft) {
  expectCases({
      {"Kvar = ## kort", {}, "Kvar = "},
      {"[# till ##]", {1.0}, "[1 till "},
      {"& och !", {text("ett")}, "ett och "},
      {"Utan fält", {}, "Utan fält"},
  });
}

// The template restarts only while values remain, so "Player #" with two values does not end in a
// third "Player ". A restarted pass stops at its first unfilled field like any other, which gives
// "[2 till ".
TEST(FormatUsing, ValuesLeftAtTheEndUseTheTemplateAgain) {
  expectCases({
      {"Player #", {1.0, 2.0}, "Player 1Player 2"},
      {"# ", {1.0, 2.0, 3.0}, "1 2 3 "},
      {"[# till ##]", {1.0, 13.0, 2.0}, "[1 till 13][2 till "},
      {"!", {text("Ja"), text("Nej")}, "JN"},
  });
}

TEST(FormatUsing, TextFieldsAndLiteralMarks) {
  expectCases({
      {"<&>", {text("hela texten")}, "<hela texten>"},
      {"<!>", {text("Ja")}, "<J>"},
      {"<!>", {text("")}, "< >"},       // one character wide even when empty
      {"1+2 = #.", {3.0}, "1+2 = 3."},  // "+" not at a field and "." not ahead of "#"
      {"Nr. ## slut.", {4.0}, "Nr.  4 slut."},
  });
}

// A field takes only its own kind of value, and a mismatch in a later field throws too, so no
// partly formatted text is returned. A value given to a template with no field is refused as well:
// using the template again could never consume it.
TEST(FormatUsing, RefusesValuesThatDoNotSuitTheirFields) {
  EXPECT_THROW(console::formatUsing("Kvar = ##", {text("37")}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("Namn: &", {1.0}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("!", {1.0}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("[# till ##]", {1.0, text("13")}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("Inga fält", {1.0}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("", {text("x")}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("##", {INFINITY}), console::ConsoleError);
  EXPECT_THROW(console::formatUsing("##", {NAN}), console::ConsoleError);
}

// The first character is a minus or a blank in its place, and a blank always follows. At most
// seven significant digits are shown. The plain form is kept while seven digits or seven decimals
// hold the value: 1e-7 just fits, but 0.01234567 needs eight decimals and turns to an exponent.
TEST(NumberText, AsAPlainWriteShowsASingle) {
  const std::vector<std::pair<double, const char*>> cases = {
      {5727.0, " 5727 "},
      {-5.0, "-5 "},
      {0.0, " 0 "},
      {-0.0, " 0 "},
      {1.5, " 1.5 "},
      {-0.5, "-0.5 "},
      {166666.0, " 166666 "},
      {1234567.0, " 1234567 "},
      {1.0 / 3.0, " 0.3333333 "},
      {2.0 / 3.0, " 0.6666667 "},
      {0.1 + 0.2, " 0.3 "},
      {12345678.0, " 1.234568E+07 "},
      {9999999.5, " 1E+07 "},  // rounds up to eight digits
      {-1e10, "-1E+10 "},
      {0.001, " 0.001 "},
      {1e-7, " 0.0000001 "},
      {0.01234567, " 1.234567E-02 "},
      {1.5e-20, " 1.5E-20 "},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(console::numberText(value), expected) << value;
}

TEST(NumberText, RefusesWhatSinglePrecisionCannotHold) {
  EXPECT_THROW(console::numberText(INFINITY), console::ConsoleError);
  // Finite as a double, but above the largest single, about 3.4E+38.
  EXPECT_THROW(console::numberText(1e39), console::ConsoleError);
}

}  // namespace
