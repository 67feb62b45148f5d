// SKORVATE: the moon landing. The lander is steered with the arrow keys from
// the top left corner down onto the pad of a drawn moon landscape; a landing
// scores by its flight time and may set the run's record.
#pragma once

#include <array>
#include <string>

#include "console/graphics.h"
#include "frame/program.h"

namespace skorvate {

// The flight's physics, per step.
inline constexpr float kGravity = 0.2f;
inline constexpr float kTimeStep = 0.3f;
inline constexpr float kDrag = 0.05f;
inline constexpr float kUpThrust = 1.5f;
inline constexpr float kSideThrust = 0.15f;  // down, left and right
inline constexpr float kFuelPerKey = 0.3f;
inline constexpr float kStartFuel = 50.0f;
inline constexpr float kLowFuel = 5.0f;

// The physics count steps, not seconds; this only sets how fast a person
// sees them go by. At 20 a free fall to the ground takes under 4 seconds and
// hovering asks for about three taps of the up arrow a second.
// Departure: [skorvate-pace] the flight steps at a fixed pace a person can steer, not as fast as the machine draws
inline constexpr double kFlightStepsPerSecond = 20.0;

// Screen colours of the flight.
inline constexpr int kGroundColour = 3;
inline constexpr int kStarColour = 1;
inline constexpr int kPostColour = 1;

// The pad as the outcome sees it (a little wider than its flat stretch).
inline constexpr float kPadLeftX = 140.0f;
inline constexpr float kPadRightX = 180.0f;

inline constexpr int kFragments = 20;
inline constexpr int kExplosionPasses = 10;

inline constexpr float kStartRecordScore = 5727.0f;
inline constexpr const char* kStartRecordInitials = "TIV";

enum class Outcome {
  Landed,        // on the pad, slow enough
  Crash,         // on the pad, too fast
  SoftMiss,      // beside the pad, slowly: straight on to a new flight
  MissAndCrash,  // beside the pad, fast
};

// How a flight that touched the ground at `landerX` with `speedY` ends.
Outcome classifyOutcome(float landerX, float speedY);
// A crash faster than this is the heavy kind.
bool isHeavyCrash(float speedY);
// The score of a landing after `elapsed` flight time.
float landingScore(float elapsed);
// A rounded pixel coordinate.
int toPixel(float coordinate);

class Skorvate final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // One flight.
  void startFlight();
  void flightStep();
  void keyboardStep();
  // The flight in words (height, speed, fuel, the ground below), for a screen reader.
  // `feetY` is where the feet are.
  void describeFlight(int feetY);
  // The whole start of a flight: screen, values, keyboard and scene.
  void beginFlight();
  // Stars, lander sprite, landscape, record line and pad posts.
  void setUpFlight();
  void drawLandscape();
  // Runs flightStep at the flight's pace until a foot touches the ground.
  void flyUntilContact();
  // Flights until one lands or crashes (a soft miss goes straight on).
  Outcome playRound();

  // After the flight.
  void showScore(float score);
  void showCrash();
  void explode();
  // "En gång till ?": true for another flight, false for the menu.
  bool askReplay();

  // The record.
  void checkRecord(float score);
  void writeRecordLine();

  // The flight, open to the tests.
  float landerX = 4.0f;
  float landerY = 4.0f;
  float prevX = 4.0f;
  float prevY = 4.0f;
  float speedX = 0.0f;
  float speedY = 0.0f;
  float pushX = 0.0f;
  float pushY = 0.0f;
  float elapsed = 0.0f;
  float fuel = kStartFuel;
  int leftFoot = 0;
  int rightFoot = 0;
  console::Image landerSprite;

  // The explosion's fragments, [1] to [20].
  std::array<float, kFragments + 1> upStep{};
  std::array<float, kFragments + 1> sideStep{};
  std::array<float, kFragments + 1> upOffset{};
  std::array<float, kFragments + 1> sideOffset{};

  // The record of this run.
  float recordScore = kStartRecordScore;
  std::string recordInitials = kStartRecordInitials;
};

}  // namespace skorvate
