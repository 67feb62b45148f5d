// SKORVATE around the flight: the scene, the record and its initials, and
// whole scripted flights.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/skorvate_fixture.h"

namespace {

using skorvate_testing::LanderRig;
using testing_harness::ScriptedRun;
using testing_harness::throughMenu;

constexpr std::pair<int, int> kTerrainPoints[] = {
    {0, 165},   {10, 180},  {20, 180},  {30, 173},  {32, 173},  {42, 183},  {44, 181},  {54, 186},
    {72, 186},  {77, 188},  {83, 182},  {88, 180},  {93, 178},  {99, 184},  {104, 182}, {119, 182},
    {123, 185}, {126, 185}, {127, 184}, {133, 184}, {136, 181}, {175, 178}, {178, 175}, {199, 175},
    {205, 177}, {211, 177}, {214, 180}, {234, 180}, {248, 183}, {251, 186}, {265, 186}, {268, 183},
    {282, 173}, {302, 163}, {312, 158}, {319, 165}};  // (292, 173) lies under a crack

// A row without its trailing blanks.
std::string row(const ScriptedRun& run, int r) {
  std::string text = run.row(r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Columns the cracks or the pad posts cut into.
bool crackedOrPost(int x) { return (x >= 43 && x <= 48) || (x >= 87 && x <= 102) || x >= 292 || x == 140 || x == 172; }

TEST(SkorvateScene, TheLandscapePassesThroughItsPointsWithAFlatPadAndSolidGround) {
  LanderRig rig;
  rig.game.beginFlight();
  for (const auto& [x, y] : kTerrainPoints) EXPECT_EQ(rig.pixel(x, y), 3) << x << "," << y;
  for (int x = 140; x <= 175; ++x) {
    const int post = (x == 140 || x == 172) ? 1 : 0;
    EXPECT_EQ(rig.pixel(x, 178), post ? 1 : 3) << x;
    EXPECT_EQ(rig.pixel(x, 177), post) << x;  // flat: nothing stands on the pad
  }
  for (const int x : {140, 172})
    for (int y = 164; y <= 180; ++y) EXPECT_EQ(rig.pixel(x, y), 1) << x << "," << y;
  // Below the landscape line every column is solid down to the line at y 190.
  for (int x = 0; x < 320; ++x) {
    if (crackedOrPost(x)) continue;
    int y = 151;
    while (rig.pixel(x, y) != 3) ++y;
    for (; y <= 190; ++y) ASSERT_EQ(rig.pixel(x, y), 3) << x << "," << y;
    EXPECT_EQ(rig.pixel(x, 191), 0) << x;
  }
  // The cracks are dark lines inside the ground.
  EXPECT_EQ(rig.pixel(45, 185), 0);
  EXPECT_EQ(rig.pixel(95, 187), 0);
  EXPECT_EQ(rig.pixel(310, 183), 0);
  EXPECT_NE(row(rig.run, 25).find("TIV  5727"), std::string::npos);
  EXPECT_EQ(row(rig.run, 25).find("TIV"), 29u);
}

TEST(SkorvateScene, TheLanderIsDrawnInTheCornerAndTakenAsTheSprite) {
  LanderRig rig;
  rig.game.beginFlight();
  const console::Image& sprite = rig.game.landerSprite;
  ASSERT_EQ(sprite.width, 9);
  ASSERT_EQ(sprite.height, 9);
  auto at = [&](int x, int y) { return sprite.pixels[static_cast<std::size_t>(y * 9 + x)]; };
  for (const auto& [x, y] : {std::pair{0, 8}, {8, 8}, {3, 7}, {5, 7}, {3, 5}, {4, 5}, {5, 5}, {0, 4}, {8, 4}})
    EXPECT_EQ(at(x, y), 3) << x << "," << y;
  EXPECT_EQ(at(4, 8), 0);  // between the legs
  EXPECT_EQ(rig.game.landerX, 4.0f);
  EXPECT_EQ(rig.game.landerY, 4.0f);
  EXPECT_EQ(rig.game.fuel, 50.0f);
}

std::set<std::pair<int, int>> stars(LanderRig& rig) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y <= 160; ++y)
    for (int x = 9; x < 320; ++x)
      if (rig.pixel(x, y) == 1) found.insert({x, y});
  return found;
}

TEST(SkorvateScene, EveryFlightHasANewStarFieldInTheSky) {
  LanderRig rig;
  rig.game.beginFlight();
  const auto first = stars(rig);
  EXPECT_GE(first.size(), 20u);
  EXPECT_LE(first.size(), 25u);
  for (const auto& [x, y] : first) {
    EXPECT_GE(x, 1);
    EXPECT_GE(y, 1);
    EXPECT_LE(y, 150);
  }
  rig.game.beginFlight();
  EXPECT_NE(stars(rig), first);
}

TEST(SkorvateRecord, AnEqualScoreIsARecordAndOnlyTheAlphabetIsTaken) {
  // "a", "W", an arrow and a digit are refused with 243 Hz; Å, B and Ñ are taken.
  LanderRig rig("aW{Up}1ÅBÑ");
  rig.run.console().setGraphicsMode();
  rig.game.checkRecord(5727);
  EXPECT_EQ(rig.game.recordInitials, "ÅBÑ"_cp);
  EXPECT_EQ(rig.game.recordScore, 5727.0f);
  EXPECT_EQ(row(rig.run, 1), "  Du har satt nytt rekord !");
  EXPECT_EQ(row(rig.run, 2), "       Skriv Dina initialer!");
  EXPECT_EQ(row(rig.run, 4), "                ÅBÑ");
  int refusals = 0;
  std::vector<int> tune;
  for (const auto& tone : rig.run.tones()) {
    if (tone.frequencyHz != 243) {
      tune.push_back(tone.frequencyHz);
      continue;
    }
    ++refusals;
    EXPECT_NEAR(tone.seconds, 2 / 18.2, 1e-3);
  }
  EXPECT_EQ(refusals, 4);
  // The record tune in octave 4: C C D-flat D-flat E C.
  const std::vector<int> notes = {523, 523, 554, 554, 659, 523};
  ASSERT_EQ(tune.size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_NEAR(tune[i], notes[i], 2) << i;
}

TEST(SkorvateRecord, ALowerScoreShowsNothing) {
  LanderRig rig("ABC");
  rig.run.console().setGraphicsMode();
  rig.game.checkRecord(5726);
  EXPECT_EQ(rig.game.recordInitials, "TIV");
  EXPECT_EQ(rig.game.recordScore, 5727.0f);
  EXPECT_EQ(rig.run.screenText().find_first_not_of(" \n"), std::string::npos);
  EXPECT_TRUE(rig.run.tones().empty());
  EXPECT_EQ(rig.run.console().keyboard().size(), 0u);  // no key was even looked for
}

TEST(SkorvateRecord, TheNewRecordStandsOnTheNextFlightsLine) {
  LanderRig rig("XYZ");
  rig.run.console().setGraphicsMode();
  rig.game.checkRecord(16666);
  rig.game.beginFlight();
  EXPECT_EQ(row(rig.run, 25).substr(29), "XYZ  16666");
}

TEST(SkorvateRun, ANoKeyFlightFromTheMenuMissesAndCrashesHeavily) {
  // "X" at the question does nothing; "n" goes back to the menu.
  ScriptedRun run({.keys = "3{wait 6}Xn"});
  run.run("KAVALUNA");
  ScriptedRun stopped({.keys = "3"});
  stopped.run("KAVALUNA");
  EXPECT_EQ(row(stopped, 9), std::string(16, ' ') + "MISS!!");
  EXPECT_EQ(row(stopped, 10), std::string(16, ' ') + "KAABOOM!!!");
  EXPECT_EQ(row(stopped, 25), std::string(13, ' ') + "En gång till ?");
  EXPECT_EQ(stopped.lastProgram(), "SKORVATE");
  const auto tones = stopped.tones();
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[tones.size() - 2].frequencyHz, 716);
  EXPECT_EQ(tones.back().frequencyHz, 1431);
  EXPECT_NEAR(tones.back().seconds, 1 / 18.2, 1e-3);
  // The lander came down at the left edge: the explosion is there.
  int fan = 0;
  for (int y = 140; y < 190; ++y)
    for (int x = 0; x < 20; ++x) fan += stopped.console().point(x, y) == 2;
  EXPECT_GT(fan, 0);

  EXPECT_EQ(run.lastProgram(), "KAVALUNA");
  EXPECT_EQ(run.error(), "");
}

TEST(SkorvateRun, APadLandingScoresAndAsksForInitials) {
  ScriptedRun landed({.keys = skorvate_testing::padLandingKeys() + "{wait 3}AB"});
  landed.run("SKORVATE", throughMenu(3));
  EXPECT_EQ(row(landed, 7), std::string(12, ' ') + "SCORE 14245");
  EXPECT_EQ(row(landed, 1), "  Du har satt nytt rekord !");
  EXPECT_EQ(row(landed, 4), "                AB");
  const int x = 145;
  EXPECT_EQ(landed.console().point(x, 178), 3);
  EXPECT_EQ(landed.console().point(x - 4, 177), 3);  // the lander's left leg on the pad
}

TEST(SkorvateRun, TheNewRecordShowsOnTheNextFlightAndNGoesToTheMenu) {
  // The run stops half a second into the second flight.
  ScriptedRun run({.keys = skorvate_testing::padLandingKeys() + "{wait 3}ABCJ", .idleSeconds = 0.5});
  run.run("SKORVATE", throughMenu(3));
  EXPECT_NE(row(run, 25).find("ABC  14245"), std::string::npos);
  EXPECT_EQ(row(run, 7), "");  // a new screen: the score is gone

  ScriptedRun back({.keys = skorvate_testing::padLandingKeys() + "{wait 3}ABCn"});
  back.run("SKORVATE", throughMenu(3));
  EXPECT_EQ(back.lastProgram(), "KAVALUNA");
}

TEST(SkorvateRun, ASoftMissBesideThePadStartsANewFlightAtOnce) {
  ScriptedRun run({.keys = skorvate_testing::softMissKeys()});
  run.run("SKORVATE", throughMenu(3));
  // One crash only: the second flight's free fall, 73 steps after the 110 of the first.
  int crashes = 0;
  double crashAt = 0;
  for (const auto& tone : run.tones())
    if (tone.frequencyHz == 716) {
      ++crashes;
      crashAt = tone.start;
    }
  EXPECT_EQ(crashes, 1);
  EXPECT_NEAR(crashAt, (110 + 73) / skorvate::kFlightStepsPerSecond, 0.1);
  EXPECT_EQ(row(run, 9), std::string(16, ' ') + "MISS!!");
  EXPECT_EQ(row(run, 10), std::string(16, ' ') + "KAABOOM!!!");
  EXPECT_NE(row(run, 25).find("En gång till ?"), std::string::npos);
}

TEST(SkorvateRun, StartedByItselfItShowsTheGuardBox) {
  ScriptedRun run({.keys = "2"});
  run.run("SKORVATE");
  EXPECT_EQ(run.lastProgram(), "KAVALUNA");
}

}  // namespace
