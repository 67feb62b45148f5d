// The soak's person types at each program as its catalogue line says: every
// line reads, a fault is named, and the menu's person leans toward the
// program soaked.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "program_catalogue.h"
#include "tools/soak/typist.h"

namespace {

// Goes through the whole catalogue, so a program added later is covered without a change here. A
// line that cannot be read stops the test at once, because the checks after it depend on a
// readable profile.
TEST(SoakTyping, EveryProgramsLineReads) {
  for (const catalogue::Program& program : catalogue::kPrograms) {
    const std::string name(program.name);
    soak::ProfileText text;
    ASSERT_NO_THROW(text = soak::readProfile(program.soak)) << name;
    const soak::Profile profile = soak::profileFor(name, name);
    EXPECT_FALSE(profile.choices.empty()) << name;
    for (const soak::Choice& choice : profile.choices) EXPECT_GT(choice.weight, 0) << name;
    // A start finds a choice the menu or the rules viewer leaves: a digit.
    for (const char c : soak::blockChoicesOf(name)) EXPECT_TRUE(c >= '1' && c <= '8') << name;
    // Compares two yes-or-no answers: a program has block choices exactly when the menu has a
    // digit for it.
    EXPECT_EQ(soak::blockChoicesOf(name).empty(), program.menuDigit == 0) << name;
  }
  // The menu is typed at as the menu: one program's line says so.
  EXPECT_TRUE(soak::readProfile(catalogue::kPrograms.front().soak).menu);
}

// One line uses each form of entry once. Weighted choices must keep their order, because they are
// checked by index, and the settings after them must not become choices.
TEST(SoakTyping, ALineIsReadInOrder) {
  const soak::ProfileText text = soak::readProfile(
      "Enter*2 12*0.5 HRK*9 names*1 noise*3 caps*0.4 num*0.2 Left*1 gap 0.1 1.5 pause 0.5 sense 0.3 "
      "digits 2468 block 123");
  const auto& c = text.profile.choices;
  // Eight weighted entries give nine choices, because 12*0.5 splits into the keys 1 and 2. The
  // weight is not shared out: key 2 keeps the full 0.5.
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].keys, "\r");
  EXPECT_EQ(c[0].weight, 2);
  EXPECT_EQ(c[1].keys, "1");  // each digit a key of its own
  EXPECT_EQ(c[2].keys, "2");
  EXPECT_EQ(c[2].weight, 0.5);
  EXPECT_EQ(c[3].kind, soak::Choice::Kind::Letter);  // capitals: one of them
  EXPECT_EQ(c[3].keys, "HRK");
  EXPECT_EQ(c[4].kind, soak::Choice::Kind::Letter);
  EXPECT_EQ(c[5].kind, soak::Choice::Kind::Noise);
  EXPECT_EQ(c[6].kind, soak::Choice::Kind::CapsLock);
  EXPECT_EQ(c[7].kind, soak::Choice::Kind::NumLock);
  // The length has to be given, since the text starts with a zero byte and would otherwise be
  // taken as empty.
  EXPECT_EQ(c[8].keys, std::string("\0K", 2));  // an extended key
  EXPECT_EQ(text.profile.shortestGapSeconds, 0.1);
  EXPECT_EQ(text.profile.longestGapSeconds, 1.5);
  EXPECT_EQ(text.profile.pauseChance, 0.5);
  EXPECT_EQ(text.profile.senseChance, 0.3);
  EXPECT_EQ(text.digits, "2468");
  EXPECT_EQ(text.block, "123");
  EXPECT_FALSE(text.menu);
}

TEST(SoakTyping, AFaultIsNamed) {
  // Pairs a faulty line with a fragment its error must contain. The later lines open with a valid
  // Enter*1, so that a lack of choices cannot be the fault reported. nan has a case of its own
  // because common number parsers accept it.
  const struct {
    const char* line;
    const char* named;
  } kCases[] = {
      {"", "nothing to type"},
      {"gap 0.1 1", "nothing to type"},
      {"Enter", "neither a choice"},
      {"Tab*2", "no such key or kind of keys: 'Tab'"},
      {"aB*2", "no such key"},
      {"Enter*x", "not a number: 'x'"},
      {"Enter*-1", "not a number: '-1'"},
      {"Enter*nan", "not a number"},
      {"Enter*1 gap 0.2", "'0.2' wants a value"},
      {"Enter*1 gap 2 1", "the shorter first"},
      {"Enter*1 gap 0 1", "above 0"},
      {"Enter*1 digits 2x", "not digits: '2x'"},
      {"Enter*1 block", "'block' wants a value"},
  };
  for (const auto& c : kCases) {
    try {
      soak::readProfile(c.line);
      // Reached only if the line was accepted. The failure is recorded without leaving the loop,
      // so the remaining lines are still tried.
      ADD_FAILURE() << "read without a fault: " << c.line;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what() << " for " << c.line;
    }
  }
}

// Builds the menu's profile once per target and looks for its heaviest plain key. For a program
// with a menu digit, that key must be the digit: menuDigit 3 requires the key "3". For one
// without, no plain key may weigh more than 3.
TEST(SoakTyping, TheMenusPersonLeansTowardTheProgramSoaked) {
  // Relies on the menu being the first entry of the catalogue.
  const std::string menu(catalogue::kPrograms.front().name);
  for (const catalogue::Program& target : catalogue::kPrograms) {
    const soak::Profile profile = soak::profileFor(menu, std::string(target.name));
    double most = 0;
    std::string heaviest;
    for (const soak::Choice& choice : profile.choices)
      if (choice.kind == soak::Choice::Kind::Key && choice.weight > most) {
        // Only a strictly greater weight replaces the leader, so of two equal keys the earlier one
        // stays.
        most = choice.weight;
        heaviest = choice.keys;
      }
    if (target.menuDigit != 0)
      EXPECT_EQ(heaviest, std::string(1, static_cast<char>('0' + target.menuDigit))) << target.name;
    else
      EXPECT_LE(most, 3) << target.name << ": no digit starts it, so none leads";
  }
}

}  // namespace
