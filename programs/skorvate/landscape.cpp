// The scene of every flight: stars, the lander drawn and taken as its
// sprite, the moon landscape with its solid ground and cracks, the record
// line and the pad posts.
#include <array>
#include <cmath>

#include "console/using_format.h"
#include "programs/skorvate/skorvate.h"

namespace skorvate {
namespace {

// The landscape's drawing string comes in three pieces that split commands
// in the middle; only the joined string is well formed.
constexpr std::array<const char*, 3> kTerrainPieces = {"bm0,165m+10,+15r10m+10,-7r2f10e2m+10,+5r18m+5,+2e6m+5,-2m+5,-",
                                                       "2f6m+5,-2r15m+4,+3r3e1r5r1e3m+4,-3r35e3r6r15m+6,+2r6f3r20m+",
                                                       "14,+3f3r14e3m+14,-10r10e10m+10,-5m319,165"};

constexpr const char* kCracks = "c0bm43,183f5bm102,180g15bm292,173m+10,+10r15";

constexpr int kStars = 25;
constexpr float kStarFieldWidth = 319.0f;
constexpr float kStarFieldHeight = 150.0f;

struct Segment {
  int x1, y1, x2, y2;
};
// The lander, drawn in the top left corner: legs, then the hatch.
constexpr std::array<Segment, 2> kLanderLegs = {{{3, 7, 0, 8}, {5, 7, 8, 8}}};
constexpr Segment kLanderHatch = {3, 5, 5, 5};
constexpr int kLanderCentre = 4;
constexpr int kLanderRadius = 4;
constexpr int kSpriteSize = 9;

constexpr Segment kBaseLine = {0, 190, 319, 190};
constexpr int kFillX = 188;
constexpr int kFillY = 188;
constexpr std::array<Segment, 2> kPadPosts = {{{140, 164, 140, 180}, {172, 164, 172, 180}}};

constexpr int kRecordRow = 25;
constexpr int kRecordColumn = 30;

}  // namespace

void Skorvate::beginFlight() {
  con.setGraphicsMode();
  startFlight();
  con.discardTypedAhead();
  con.cls();
  setUpFlight();
  fuel = kStartFuel;
}

void Skorvate::setUpFlight() {
  for (int i = 0; i < kStars; ++i) {
    const auto x = static_cast<int>(std::floor(con.rnd() * kStarFieldWidth + 1.0f));
    const auto y = static_cast<int>(std::floor(con.rnd() * kStarFieldHeight + 1.0f));
    con.pset(x, y, kStarColour);
  }

  for (const Segment& leg : kLanderLegs) con.line(leg.x1, leg.y1, leg.x2, leg.y2, kGroundColour);
  con.circle(kLanderCentre, kLanderCentre, kLanderRadius, kGroundColour);
  con.box(kLanderHatch.x1, kLanderHatch.y1, kLanderHatch.x2, kLanderHatch.y2, kGroundColour);
  // The drawing stays: the first step's erasing put takes it away.
  landerSprite = con.getImage(0, 0, kSpriteSize - 1, kSpriteSize - 1);
  landerX = 4.0f;
  landerY = 4.0f;

  drawLandscape();
  writeRecordLine();
  for (const Segment& post : kPadPosts) con.line(post.x1, post.y1, post.x2, post.y2, kPostColour);
}

void Skorvate::drawLandscape() {
  std::string terrain;
  for (const char* piece : kTerrainPieces) terrain += piece;
  con.draw(terrain);
  con.line(kBaseLine.x1, kBaseLine.y1, kBaseLine.x2, kBaseLine.y2, kGroundColour);
  con.paint(kFillX, kFillY, kGroundColour, kGroundColour);
  con.draw(kCracks);
}

void Skorvate::writeRecordLine() {
  con.locate(kRecordRow, kRecordColumn);
  con.print(recordInitials + " " + console::numberText(recordScore), false);
}

}  // namespace skorvate
