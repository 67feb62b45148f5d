// One flight: the fixed-step motion, the thrust of the arrow keys and its
// fuel, the walls, the contact test, and how a flight ends.
#include <cmath>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "programs/skorvate/skorvate.h"

namespace skorvate {
namespace {

const std::string kStatusLine = "Vikt +##.## Bränsle=###.#"_cp;
constexpr int kStatusRow = 25;

// The play area: the lander's centre stays inside it.
constexpr float kLeftWall = 4.0f;
constexpr float kRightWall = 315.0f;
constexpr float kCeiling = 4.0f;
constexpr float kFloor = 182.0f;
constexpr float kCeilingBounce = 0.5f;

constexpr int kHalfSprite = 4;  // the sprite's corner lies this far up and left of the centre
constexpr int kFootDrop = 5;    // the feet lie this far below the centre, under the leg tips

struct Signal {
  int frequencyHz;
  double ticks;
};
constexpr Signal kOutOfFuel = {150, 3};
constexpr Signal kLowFuelWarning[] = {{1100, 1}, {1400, 2}};

constexpr float kSoftSpeed = 1.0f;
constexpr float kHeavySpeed = 2.0f;
constexpr float kScoreScale = 500000.0f;

}  // namespace

int toPixel(float coordinate) { return static_cast<int>(std::lround(coordinate)); }

Outcome classifyOutcome(float x, float vy) {
  const bool onPad = x >= kPadLeftX && x <= kPadRightX;
  if (onPad) return vy <= kSoftSpeed ? Outcome::Landed : Outcome::Crash;
  return vy < kSoftSpeed ? Outcome::SoftMiss : Outcome::MissAndCrash;
}

bool isHeavyCrash(float vy) { return vy > kHeavySpeed; }

float landingScore(float flightTime) { return std::floor(kScoreScale / flightTime); }

void Skorvate::startFlight() {
  landerX = 4.0f;
  landerY = 4.0f;
  prevX = landerX;
  prevY = landerY;
  speedX = 0.0f;
  speedY = 0.0f;
  pushX = 0.0f;
  pushY = 0.0f;
  elapsed = 0.0f;
  fuel = kStartFuel;
  leftFoot = 0;
  rightFoot = 0;
}

void Skorvate::flightStep() {
  elapsed += kTimeStep;
  prevX = landerX;
  prevY = landerY;
  // The position moves with the speed of the step before.
  landerX += speedX;
  landerY += speedY;
  speedX += pushX;
  speedY = kGravity * kTimeStep + speedY + pushY;
  pushX = 0.0f;
  pushY = 0.0f;
  speedX = speedX - speedX * kTimeStep * kDrag;

  con.locate(kStatusRow, 1);
  con.printUsing(kStatusLine, {double(speedY), double(fuel)}, false);

  if (landerX < kLeftWall) {
    landerX = kLeftWall;
    speedX = -speedX;
  }
  if (landerX > kRightWall) {
    landerX = kRightWall;
    speedX = -speedX;
  }
  if (landerY < kCeiling) {
    landerY = kCeiling;
    speedY = -speedY * kCeilingBounce;
  }
  if (landerY > kFloor) landerY = kFloor;

  con.putImage(toPixel(prevX - kHalfSprite), toPixel(prevY - kHalfSprite), landerSprite, console::PutMode::Xor);
  con.putImage(toPixel(landerX - kHalfSprite), toPixel(landerY - kHalfSprite), landerSprite, console::PutMode::Xor);

  keyboardStep();

  leftFoot = con.point(toPixel(landerX - kHalfSprite), toPixel(landerY + kFootDrop));
  rightFoot = con.point(toPixel(landerX + kHalfSprite), toPixel(landerY + kFootDrop));
  describeFlight(toPixel(landerY + kFootDrop));
}

void Skorvate::keyboardStep() {
  for (;;) {
    const std::string key = con.inkey();
    if (key.size() != 2) return;  // no key, or one of one character (taken and ignored)
    fuel -= kFuelPerKey;
    if (fuel <= 0.0f) {
      con.tone(kOutOfFuel.frequencyHz, kOutOfFuel.ticks);
      return;
    }
    if (fuel < kLowFuel)
      for (const Signal& s : kLowFuelWarning) con.tone(s.frequencyHz, s.ticks);
    switch (key[1]) {
      case console::keycode::kUp: pushY -= kTimeStep * kUpThrust; break;
      case console::keycode::kDown: pushY += kTimeStep * kSideThrust; break;
      case console::keycode::kLeft: pushX -= kTimeStep * kSideThrust; break;
      case console::keycode::kRight: pushX += kTimeStep * kSideThrust; break;
      default: return;  // a function key or the like: its fuel is spent all the same
    }
  }
}

void Skorvate::flyUntilContact() {
  const double stepSeconds = 1.0 / kFlightStepsPerSecond;
  double nextStepTime = con.now() + stepSeconds;
  while (leftFoot < kGroundColour && rightFoot < kGroundColour) {
    flightStep();
    // A step held up for longer than a whole step (a full sound queue, a slow
    // screen) starts the count afresh, so the steps after it do not rush.
    // Departure: [skorvate-pace] a step held up by more than a step starts the pace afresh instead of rushing the steps
    // after it
    if (con.now() > nextStepTime + stepSeconds) nextStepTime = con.now();
    con.sleepUntil(nextStepTime);
    nextStepTime += stepSeconds;
  }
}

}  // namespace skorvate
