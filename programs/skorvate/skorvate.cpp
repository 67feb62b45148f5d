// The program around the flights: its start, the rounds of flights, what the
// screen shows when a flight ends, the question of another flight, and the
// way back to the menu.
#include "programs/skorvate/skorvate.h"

#include <array>
#include <cmath>

#include "console/cp437.h"
#include "console/using_format.h"
#include "console/yes_no_question.h"
#include "frame/launch_guard.h"
#include "programs/program_makers.h"

namespace skorvate {
namespace {

constexpr const char* kBackgroundPlay = "mb";

constexpr int kScoreRow = 7;
constexpr int kScoreColumn = 13;
constexpr int kMissRow = 9;
constexpr int kBoomRow = 10;
constexpr int kOutcomeColumn = 17;
constexpr const char* kMiss = "MISS!!";
constexpr const char* kHeavy = "KAA";
constexpr const char* kBoom = "BOOM!!!";

// The crash sound: 80^1.5 times 1 and 2 hertz, a clock tick each.
constexpr double kCrashPitchBase = 80.0;
constexpr std::array<int, 2> kCrashPitchFactors = {1, 2};
constexpr double kCrashToneTicks = 1;

constexpr float kFanAngleRange = 3.14f;
constexpr int kFanColourOdd = 2;
constexpr int kFanColourEven = 1;

constexpr int kQuestionRow = 25;
constexpr int kQuestionColumn = 14;
constexpr int kStatusWidth = 39;
const std::string kQuestion = "En gång till ?"_cp;

}  // namespace

void Skorvate::run() {
  frame::startCheck(con, shared);
  con.setTextMode(40);
  con.cls();
  con.playMusic(kBackgroundPlay);
  // Departure: [skorvate-seed] seeded from the clock at the start like every program, so each start shows a new star
  // field
  con.randomizeFromClock();
  recordScore = kStartRecordScore;
  recordInitials = kStartRecordInitials;
  for (;;) {
    if (playRound() == Outcome::Landed) {
      showScore(landingScore(elapsed));
    } else {
      showCrash();
    }
    if (!askReplay()) break;
    con.setTextMode(40);
  }
  con.cls();
  frame::yellowOnBlueScreen(con);
  con.chain("KAVALUNA");
}

Outcome Skorvate::playRound() {
  for (;;) {
    beginFlight();
    flyUntilContact();
    const Outcome outcome = classifyOutcome(landerX, speedY);
    if (outcome == Outcome::SoftMiss || outcome == Outcome::MissAndCrash) {
      con.locate(kMissRow, kOutcomeColumn);
      con.print(kMiss);
    }
    if (outcome != Outcome::SoftMiss) return outcome;
  }
}

void Skorvate::showScore(float score) {
  con.locate(kScoreRow, kScoreColumn);
  con.print("SCORE" + console::numberText(score));
  // Keys pressed while the score shows must not reach the initials or the question.
  con.discardTypedAhead();
  checkRecord(score);
}

void Skorvate::showCrash() {
  con.locate(kBoomRow, kOutcomeColumn);
  if (isHeavyCrash(speedY)) con.print(kHeavy, false);
  con.print(kBoom);
  for (const int factor : kCrashPitchFactors)
    con.tone(static_cast<int>(std::lround(std::pow(kCrashPitchBase, 1.5) * factor)), kCrashToneTicks);
  explode();
}

void Skorvate::explode() {
  con.randomize(double(elapsed * speedX * speedY));
  for (int i = 1; i <= kFragments; ++i) {
    const float angle = con.rnd() * kFanAngleRange;
    const float r = con.rnd();
    const float size = r * r;
    upStep[i] = std::sin(angle) * size;
    sideStep[i] = std::cos(angle) * size;
  }
  const int baseX = toPixel(landerX);
  const int baseY = toPixel(landerY + 4.0f);
  for (int pass = 0; pass < kExplosionPasses; ++pass) {
    for (int i = 1; i <= kFragments; ++i) {
      upOffset[i] += upStep[i];
      sideOffset[i] += sideStep[i];
      con.line(baseX, baseY, toPixel(landerX + sideOffset[i]), toPixel(landerY - upOffset[i]),
               i % 2 == 1 ? kFanColourOdd : kFanColourEven);
    }
  }
  upOffset.fill(0.0f);
  sideOffset.fill(0.0f);
}

bool Skorvate::askReplay() {
  con.locate(kQuestionRow, 1);
  con.print(std::string(kStatusWidth, ' '), false);
  con.locate(kQuestionRow, kQuestionColumn);
  con.print(kQuestion, false);
  const console::YesNoQuestion question(con);
  for (;;) {
    const char key = con.waitChar();
    if (key == 'J' || key == 'j') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

}  // namespace skorvate

namespace programs {

std::unique_ptr<frame::Program> makeSkorvate(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<skorvate::Skorvate>(con, block);
}

}  // namespace programs
