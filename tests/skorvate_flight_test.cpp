// The flight of SKORVATE step by step: motion, thrust and fuel, walls, the
// outcome table, the score and the explosion.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/skorvate_fixture.h"

namespace {

using skorvate::Outcome;
using skorvate_testing::LanderRig;

// One tick in seconds, about 0.055; the tone lengths below are counted in these.
constexpr double kTick = 1.0 / 18.2;

TEST(SkorvateFlight, FreeFallFromTheCornerGainsSixHundredthsAStep) {
  LanderRig rig;
  rig.game.beginFlight();
  auto& g = rig.game;
  g.flightStep();
  // The position moves with the speed of the step before: still at (4, 4).
  EXPECT_FLOAT_EQ(g.landerY, 4.0f);
  EXPECT_NEAR(g.speedY, 0.06, 1e-6);
  // Searching backwards from position 0 can match at the start of the row alone, so this tests a
  // prefix and ignores what follows the fuel.
  EXPECT_EQ(rig.run.row(25).rfind("Vikt  +0.06 Bränsle= 50.0", 0), 0u);
  // After step n the speed is 0.06 x n, but the position has added only the speeds of the steps
  // before. Ten steps therefore give speed 0.6 and a fall of 0.06 x 45 = 2.7, from 4 to 6.7. Each
  // step also adds 0.3 to elapsed.
  for (int step = 2; step <= 10; ++step) g.flightStep();
  EXPECT_NEAR(g.speedY, 0.6, 1e-5);
  EXPECT_NEAR(g.landerY, 4.0 + 0.06 * 45, 1e-4);  // 0.06 x (1 + ... + 9)
  EXPECT_FLOAT_EQ(g.landerX, 4.0f);
  EXPECT_NEAR(g.elapsed, 3.0, 1e-5);
  EXPECT_FLOAT_EQ(g.fuel, 50.0f);
  // The sprite moved with it: its corner is now at (0, 3), and nothing is
  // left in the rows above.
  EXPECT_EQ(rig.pixel(0, 8 + 3), 3);  // the left leg tip
  EXPECT_EQ(rig.pixel(8, 8 + 3), 3);  // the right leg tip
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(rig.pixel(x, y), 0) << x << "," << y;
}

TEST(SkorvateFlight, AnUpArrowInTheFirstStepBouncesOffTheCeilingAtHalfSpeed) {
  LanderRig rig;
  rig.game.beginFlight();
  auto& g = rig.game;
  rig.press(console::keycode::kUp);
  // The key is read after the motion, so this step leaves the speed at plain gravity and stores
  // the thrust in pushY for the next one.
  g.flightStep();
  EXPECT_NEAR(g.speedY, 0.06, 1e-6);
  EXPECT_NEAR(g.pushY, -0.45, 1e-6);
  EXPECT_NEAR(g.fuel, 49.7, 1e-5);
  // The position takes the old speed, 4 + 0.06. Then the speed takes gravity and the stored
  // thrust: 0.06 + 0.06 - 0.45 = -0.33.
  g.flightStep();
  EXPECT_NEAR(g.landerY, 4.06, 1e-5);
  EXPECT_NEAR(g.speedY, -0.33, 1e-6);
  // The thrust was spent in the step before, so gravity alone acts: -0.33 + 0.06 = -0.27. The
  // position reaches 4.06 - 0.33 = 3.73, above the limit of 4, and is set back.
  g.flightStep();
  EXPECT_FLOAT_EQ(g.landerY, 4.0f);    // it passed above y 4 and was set back
  EXPECT_NEAR(g.speedY, 0.135, 1e-6);  // -0.27 turned downwards at half speed
}

TEST(SkorvateFlight, TheWallsHoldTheCentreAndTurnTheSpeed) {
  struct Case {
    float x, y, speedX, speedY;
    float wantX, wantY, wantSpeedX, wantSpeedY;
  };
  // Drag takes 1.5 % of speedX and gravity adds 0.06 to speedY before the walls.
  const Case cases[] = {
      {5, 100, -3, 0, 4, 100, 2.955f, 0.06f},      // left wall: turned
      {314, 100, 3, 0, 315, 100, -2.955f, 0.06f},  // right wall: turned
      {100, 5, 0, -3, 100, 4, 0, 1.47f},           // ceiling: half of -2.94, downwards
      {100, 181, 0, 3, 100, 182, 0, 3.06f},        // floor: set back, speed left alone
      {100, 100, 1, 1, 101, 101, 0.985f, 1.06f},   // inside: nothing happens
  };
  // One step from each state shows the order: move by the old speed, change the speed, then apply
  // the wall. At the left wall 5 - 3 = 2 is set back to 4, and -3 x 0.985 = -2.955 is turned at
  // full size. At the ceiling -3 + 0.06 = -2.94 becomes 1.47.
  for (const Case& c : cases) {
    LanderRig rig;
    rig.game.beginFlight();
    auto& g = rig.game;
    g.landerX = c.x;
    g.landerY = c.y;
    g.speedX = c.speedX;
    g.speedY = c.speedY;
    g.flightStep();
    EXPECT_NEAR(g.landerX, c.wantX, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(g.landerY, c.wantY, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(g.speedX, c.wantSpeedX, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(g.speedY, c.wantSpeedY, 1e-4) << c.x << "," << c.y;
  }
}

TEST(SkorvateFlight, KeysTurnIntoThrustAndCostFuel) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    float fuelBefore;
    float wantPushX, wantPushY, wantFuel;
    std::vector<int> wantTonesHz;
    // Keys still in the keyboard after the step. The key that ends a step is itself taken, so {up,
    // "x", up} leaves one.
    std::size_t wantLeftWaiting;
  };
  const std::string up = console::extendedKey(console::keycode::kUp);
  const std::string down = console::extendedKey(console::keycode::kDown);
  const std::string left = console::extendedKey(console::keycode::kLeft);
  const std::string right = console::extendedKey(console::keycode::kRight);
  const std::string f1 = console::extendedKey(console::keycode::kF1);
  // An arrow or function key costs 0.3 before the fuel is judged. So 5.2 becomes 4.9 and warns,
  // and 0.3 becomes 0 and gives no thrust. Below zero the cost is still taken: -1.0 becomes -1.3.
  // Arrows in one step add up, and up pushes ten times as hard as the other three.
  const Case cases[] = {
      {"up", {up}, 50, 0, -0.45f, 49.7f, {}, 0},
      {"down", {down}, 50, 0, 0.045f, 49.7f, {}, 0},
      {"left", {left}, 50, -0.045f, 0, 49.7f, {}, 0},
      {"right", {right}, 50, 0.045f, 0, 49.7f, {}, 0},
      {"function key costs fuel only", {f1}, 50, 0, 0, 49.7f, {}, 0},
      {"letter is ignored for free", {"a"}, 50, 0, 0, 50, {}, 0},
      {"every waiting arrow in one step", {up, up, right}, 50, 0.045f, -0.9f, 49.1f, {}, 0},
      {"a letter ends the step", {up, "x", up}, 50, 0, -0.45f, 49.7f, {}, 1},
      {"a function key ends the step", {f1, up}, 50, 0, 0, 49.7f, {}, 1},
      {"below 5: warning, thrust all the same", {right}, 5.2f, 0.045f, 0, 4.9f, {1100, 1400}, 0},
      {"below 5: function key warns too", {f1}, 4.0f, 0, 0, 3.7f, {1100, 1400}, 0},
      {"down to 0: no thrust", {up}, 0.3f, 0, 0, 0, {150}, 0},
      {"below 0: no thrust", {up}, -1.0f, 0, 0, -1.3f, {150}, 0},
  };
  for (const Case& c : cases) {
    LanderRig rig;
    // These cases call keyboardStep without beginFlight, so the test sets the graphics mode
    // itself. With no flightStep the push is still there to be read afterwards.
    rig.run.console().setGraphicsMode();
    auto& g = rig.game;
    g.fuel = c.fuelBefore;
    for (const std::string& key : c.keys) rig.press(key);
    g.keyboardStep();
    EXPECT_NEAR(g.pushX, c.wantPushX, 1e-6) << c.name;
    EXPECT_NEAR(g.pushY, c.wantPushY, 1e-6) << c.name;
    EXPECT_NEAR(g.fuel, c.wantFuel, 1e-5) << c.name;
    EXPECT_EQ(skorvate_testing::frequencies(rig.run), c.wantTonesHz) << c.name;
    EXPECT_EQ(rig.run.console().keyboard().size(), c.wantLeftWaiting) << c.name;
  }
}

TEST(SkorvateFlight, WarningAndOutOfFuelTonesLastTheirTicks) {
  LanderRig rig;
  rig.run.console().setGraphicsMode();
  rig.game.fuel = 4.0f;
  rig.press(console::keycode::kRight);
  rig.game.keyboardStep();
  // The cost takes 0.1 to -0.2, so this key gives the single out-of-fuel tone after the two
  // warning tones of the first key.
  rig.game.fuel = 0.1f;
  rig.press(console::keycode::kRight);
  rig.game.keyboardStep();
  const auto tones = rig.run.tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_NEAR(tones[0].seconds, 1 * kTick, 1e-3);
  EXPECT_NEAR(tones[1].seconds, 2 * kTick, 1e-3);
  EXPECT_NEAR(tones[2].seconds, 3 * kTick, 1e-3);
  // Background play: the tones follow one another, the program does not wait.
  EXPECT_NEAR(tones[1].start, tones[0].start + tones[0].seconds, 1e-3);
  // The three tones last six ticks, about 0.33 seconds, so a clock still below 0.1 shows that
  // keyboardStep returned while they were to be played.
  EXPECT_LT(rig.run.now(), 0.1);
}

TEST(SkorvateFlight, HeldRightArrowWarnsFromAbout150EventsAndStopsThrustingAtZero) {
  LanderRig rig;
  rig.run.console().setGraphicsMode();
  auto& g = rig.game;
  int firstWarning = 0;
  int firstWithoutThrust = 0;
  for (int event = 1; event <= 170; ++event) {
    const std::size_t tonesBefore = rig.run.tones().size();
    // No flightStep runs here to use up the push, so it is cleared by hand; a zero after the key
    // then means that this key gave no thrust.
    g.pushX = 0;
    rig.press(console::keycode::kRight);
    g.keyboardStep();
    if (firstWarning == 0 && rig.run.tones().size() > tonesBefore) firstWarning = event;
    if (firstWithoutThrust == 0 && g.pushX == 0.0f) firstWithoutThrust = event;
  }
  // 150 keys cost 45 and leave 5.0, right at the warning limit. The rounding of repeated float
  // subtraction decides whether key 150 or 151 is the first below it.
  EXPECT_GE(firstWarning, 150);
  EXPECT_LE(firstWarning, 151);
  // Key 166 leaves 0.2 and still thrusts; key 167 takes the fuel below zero.
  EXPECT_EQ(firstWithoutThrust, 167);  // 50 / 0.3 = 166.7
}

TEST(SkorvateOutcome, TheTableOfTouchdowns) {
  struct Case {
    float x, speedY;
    Outcome want;
  };
  // The pad runs from x 140 to 180, both ends included. A speed of exactly 1.0 still lands on the
  // pad but counts as a crash beside it, where 0.99 is soft. An upward speed lands too.
  const Case cases[] = {
      {140, 1.0f, Outcome::Landed},      {180, 0.5f, Outcome::Landed},     {160, -0.2f, Outcome::Landed},
      {160, 1.01f, Outcome::Crash},      {175, 2.5f, Outcome::Crash},      {139.9f, 0.99f, Outcome::SoftMiss},
      {180.1f, 0.5f, Outcome::SoftMiss}, {4, 1.0f, Outcome::MissAndCrash}, {200, 2.5f, Outcome::MissAndCrash},
  };
  for (const Case& c : cases) EXPECT_EQ(skorvate::classifyOutcome(c.x, c.speedY), c.want) << c.x << " " << c.speedY;
  // The limit itself is not heavy; the speed has to be above 2.
  EXPECT_FALSE(skorvate::isHeavyCrash(2.0f));
  EXPECT_TRUE(skorvate::isHeavyCrash(2.01f));
  EXPECT_FALSE(skorvate::isHeavyCrash(1.5f));
}

TEST(SkorvateOutcome, TheScoreIsTheWholePartOf500000OverTheFlightTime) {
  float elapsed = 0;
  // The time is summed step by step, so it carries float rounding errors. The score stays 16666
  // while the sum lies between about 29.9994 and 30.0012.
  for (int step = 0; step < 100; ++step) elapsed += skorvate::kTimeStep;
  EXPECT_FLOAT_EQ(skorvate::landingScore(elapsed), 16666.0f);
  EXPECT_FLOAT_EQ(skorvate::landingScore(87.3f), 5727.0f);
  // 500000 / 87.4 is 5720.8, which rounding would turn into 5721.
  EXPECT_FLOAT_EQ(skorvate::landingScore(87.4f), 5720.0f);
}

// The explosion drawn on a cleared screen, as its pixels.
std::vector<int> fanPixels(LanderRig& rig, float elapsed, float speedX, float speedY) {
  console::Console& con = rig.run.console();
  con.cls();
  auto& g = rig.game;
  g.landerX = 100;
  g.landerY = 100;
  g.elapsed = elapsed;
  g.speedX = speedX;
  g.speedY = speedY;
  con.rnd();  // the generator's state before does not matter
  // The extra rnd above moves the generator on between calls, so equal pictures mean that explode
  // starts it afresh from the lander's values.
  g.explode();
  std::vector<int> pixels;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) pixels.push_back(con.point(x, y));
  return pixels;
}

TEST(SkorvateOutcome, EqualValuesDrawEqualFansFromTheLandersBase) {
  LanderRig rig;
  rig.run.console().setGraphicsMode();
  const auto first = fanPixels(rig, 21.9f, 0.3f, 4.38f);
  const auto again = fanPixels(rig, 21.9f, 0.3f, 4.38f);
  // A change of 0.01 in speedX alone has to give another picture.
  const auto other = fanPixels(rig, 21.9f, 0.31f, 4.38f);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  int colourOne = 0, colourTwo = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // fanPixels stores the screen row by row, 320 pixels to a row, so (x, y) is at y * 320 + x.
      const int c = first[static_cast<std::size_t>(y * 320 + x)];
      if (c == 0) continue;
      colourOne += c == 1;
      colourTwo += c == 2;
      // Upwards and sideways from (100, 104), at most 10 steps of at most 1.
      EXPECT_LE(y, 104);
      EXPECT_GE(y, 90);
      EXPECT_LE(std::abs(x - 100), 10);
    }
  EXPECT_GT(colourOne, 0);
  EXPECT_GT(colourTwo, 0);
  // Fragments are numbered from 1 to kFragments inclusive, so the arrays need that last index.
  // Offsets back at zero let the next explosion on the same object start from the lander's base
  // again.
  for (int i = 1; i <= skorvate::kFragments; ++i) {
    EXPECT_EQ(rig.game.upOffset[i], 0.0f);
    EXPECT_EQ(rig.game.sideOffset[i], 0.0f);
    EXPECT_GE(rig.game.upStep[i], 0.0f);  // angles 0 to 3.14: never downwards
  }
}

}  // namespace
