// Points, lines, boxes, ellipses, flood fill and images on the graphics screen.
#include "console/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "console/errors.h"
#include "tests/screen_pixels.h"

namespace {

using screen_pixels::Pixel;
using screen_pixels::pixelsOf;

// A screen full of a repeatable mix of all four colours.
void scramble(console::Screen& screen) {
  // The fixed seed gives the same picture on each run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (auto& pixel : screen.pixels) {
    // Unsigned arithmetic wraps modulo 2^32, as this generator needs. The colour comes from bits
    // 16 and 17 because the lowest bits of such a generator repeat after a few steps.
    state = state * 1103515245u + 12345u;
    pixel = static_cast<std::uint8_t>((state >> 16) & 3);
  }
}

// Whether the pixels form one piece, diagonal steps included.
bool inOnePiece(const std::set<Pixel>& pixels) {
  // An empty set counts as one piece. The return is also needed because begin() of an empty set
  // may not be dereferenced.
  if (pixels.empty()) return true;
  // A pixel enters reached at the moment it is queued, and insert().second is true only the first
  // time, so none is queued twice and the loop ends.
  std::set<Pixel> reached{*pixels.begin()};
  std::vector<Pixel> todo{*pixels.begin()};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pixels.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
  }
  return reached.size() == pixels.size();
}

// The test framework builds a new fixture object for each test, so a test starts from a fresh
// screen, version 0, and nothing drawn by one test is seen by another.
class Graphics : public ::testing::Test {
 protected:
  std::unique_ptr<console::Screen> owned = std::make_unique<console::Screen>();
  // Declared after owned because members are initialised in declaration order. Tests that assign a
  // new Screen through this reference overwrite the owned object in place, so the reference stays
  // valid.
  console::Screen& screen = *owned;
};

// ---- points ------------------------------------------------------------

TEST_F(Graphics, SetPixelWritesOnScreenOnlyAndAlwaysMovesThePen) {
  console::setPixel(screen, 319, 199, 2);
  EXPECT_EQ(console::pixelAt(screen, 319, 199), 2);
  EXPECT_EQ(screen.penX, 319);
  EXPECT_EQ(screen.penColour, 2);

  const auto before = screen.pixels;
  // Both coordinates are just off the screen, x past the right edge and y above the top. The
  // pixels stay as they were, yet the pen takes the position and colour as given.
  console::setPixel(screen, 320, -1, 1);
  EXPECT_EQ(screen.pixels, before);
  EXPECT_EQ(screen.penX, 320);
  EXPECT_EQ(screen.penY, -1);
  EXPECT_EQ(screen.penColour, 1);
  for (const Pixel& p : {Pixel{-1, 0}, Pixel{0, -1}, Pixel{320, 0}, Pixel{0, 200}})
    EXPECT_EQ(console::pixelAt(screen, p.first, p.second), -1);
}

TEST_F(Graphics, VersionRisesOncePerOperationThatChangesPixels) {
  // Later checks compare with this value, so they count rises and do not depend on where the count
  // begins.
  const auto start = screen.version;
  console::drawLine(screen, 0, 0, 319, 199, 3);
  EXPECT_EQ(screen.version, start + 1);
  console::drawLine(screen, 0, 0, 319, 199, 3);    // same pixels again
  console::drawLine(screen, -50, -5, -1, -90, 1);  // all off the screen
  console::floodFill(screen, 5, 5, 0, 3);          // colour 0 onto colour 0
  EXPECT_EQ(screen.version, start + 1);
  // This seed lies below the diagonal, where the screen is still colour 0. Thousands of pixels
  // change, but the version goes up by one for the whole fill.
  console::floodFill(screen, 5, 100, 2, 3);
  EXPECT_EQ(screen.version, start + 2);
}

// ---- lines -------------------------------------------------------------

TEST_F(Graphics, LineIncludesBothEndsAndMovesThePen) {
  console::drawLine(screen, 10, 20, 13, 20, 1);
  EXPECT_EQ(pixelsOf(screen, 1), (std::set<Pixel>{{10, 20}, {11, 20}, {12, 20}, {13, 20}}));
  EXPECT_EQ(screen.penX, 13);
  EXPECT_EQ(screen.penY, 20);
  EXPECT_EQ(screen.penColour, 1);
  // With both ends equal there is no major axis to step along, and the single point must still be
  // drawn.
  console::drawLine(screen, 50, 50, 50, 50, 2);
  EXPECT_EQ(pixelsOf(screen, 2), (std::set<Pixel>{{50, 50}}));
}

// Every lit pixel is the nearest to the true line along the major axis, there
// is exactly one per major step on the screen, and drawing the line the other
// way round lights the same pixels.
TEST_F(Graphics, LinesAreNearestPixelOneStepAtATimeAndTheSameBothWays) {
  std::uint32_t state = 99;
  auto next = [&](int low, int high) {
    state = state * 1664525u + 1013904223u;
    // Both bounds are included: next(-200, 520) picks among 721 values. The shift drops the weak
    // low bits before the remainder is taken.
    return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  for (int n = 0; n < 300; ++n) {
    // The ranges reach well past the 320 by 200 screen, so many of the lines are clipped at one
    // end or both. The four calls run from left to right, which keeps the sequence repeatable.
    const int x1 = next(-200, 520), y1 = next(-150, 350), x2 = next(-200, 520), y2 = next(-150, 350);
    screen = console::Screen{};
    console::drawLine(screen, x1, y1, x2, y2, 1);
    const auto forward = pixelsOf(screen, 1);
    screen = console::Screen{};
    console::drawLine(screen, x2, y2, x1, y1, 1);
    // Where the true line passes exactly halfway between two pixels, both directions have to round
    // to the same one, or the two sets differ.
    ASSERT_EQ(pixelsOf(screen, 1), forward) << x1 << "," << y1 << " " << x2 << "," << y2;

    // At exactly 45 degrees either axis would do, since the true line then passes through whole
    // pixels; x is taken.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;  // major axis
    const int b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;  // minor axis
    std::vector<int> perStep(xMajor ? console::kGraphicsWidth : console::kGraphicsHeight, 0);
    for (const auto& [x, y] : forward) {
      const int a = xMajor ? x : y, b = xMajor ? y : x;
      ASSERT_GE(a, std::min(a1, a2));
      ASSERT_LE(a, std::max(a1, a2));
      // Equal major ends mean the line is a single point, and the test avoids dividing zero by
      // zero. For a line from (0, 0) to (10, 4), step 3 gives 1.2, so only pixel 1 is within half
      // a pixel.
      const double exact = a1 == a2 ? b1 : b1 + double(b2 - b1) * (a - a1) / (a2 - a1);
      ASSERT_LE(std::abs(b - exact), 0.5 + 1e-9) << x1 << "," << y1 << " " << x2 << "," << y2;
      ++perStep[a];
    }
    const int minorSize = xMajor ? console::kGraphicsHeight : console::kGraphicsWidth;
    // Walks only the steps that lie both on the line and on the screen; for a line wholly beyond
    // the screen along this axis the loop body does not run.
    for (int a = std::max(std::min(a1, a2), 0); a <= std::min(std::max(a1, a2), static_cast<int>(perStep.size()) - 1);
         ++a) {
      const double exact = a1 == a2 ? b1 : b1 + double(b2 - b1) * (a - a1) / (a2 - a1);
      // A step whose nearest pixel is off the screen may light nothing, so exactly one pixel is
      // demanded only when the nearest is visible. An exact value of -0.4 rounds to 0 and counts;
      // -0.6 rounds to -1 and does not.
      const bool nearestOnScreen = std::floor(exact + 0.5) >= 0 && std::ceil(exact - 0.5) < minorSize;
      if (nearestOnScreen)
        ASSERT_EQ(perStep[a], 1) << x1 << "," << y1 << " " << x2 << "," << y2 << " at " << a;
      else
        ASSERT_LE(perStep[a], 1);
    }
  }
}

TEST_F(Graphics, FarOffLinesAreClippedWithoutWalkingTheirLength) {
  // The distance from -kFar to kFar is 4294967294, about twice what a 32-bit int can hold, so
  // these lines also catch a length computed in int.
  constexpr int kFar = std::numeric_limits<int>::max();
  console::drawLine(screen, -kFar, 100, kFar, 100, 1);
  console::drawLine(screen, 7, kFar, 7, -kFar, 2);
  console::drawLine(screen, -1000000000, -1000000000, 1000000000, 1000000000, 3);
  // Where lines cross, the one drawn last shows: colour 3 at x 100, colour 2 at x 7, and colour 1
  // elsewhere on the row.
  for (int x = 0; x < console::kGraphicsWidth; ++x) EXPECT_EQ(screen.pixel(x, 100), x == 100 ? 3 : x == 7 ? 2 : 1) << x;
  for (int y = 0; y < console::kGraphicsHeight; ++y) EXPECT_EQ(screen.pixel(7, y), y == 7 ? 3 : 2) << y;
  for (int i = 0; i < console::kGraphicsHeight; ++i) EXPECT_EQ(screen.pixel(i, i), 3) << i;
  // The row, the column and the diagonal light 320, 200 and 200 pixels. Three crossings, (7, 100),
  // (100, 100) and (7, 7), are each shared by two lines, which leaves 717.
  EXPECT_EQ(64000u - pixelsOf(screen, 0).size(), 320u + 200 + 200 - 3);
}

// ---- boxes -------------------------------------------------------------

TEST_F(Graphics, BoxOutlineAndFilledFromEitherCorner) {
  console::drawBox(screen, 12, 8, 10, 5, 1, false);
  EXPECT_EQ(
      pixelsOf(screen, 1),
      (std::set<Pixel>{{10, 5}, {11, 5}, {12, 5}, {10, 6}, {12, 6}, {10, 7}, {12, 7}, {10, 8}, {11, 8}, {12, 8}}));
  // The pen ends on the second corner as it was passed, here the upper left one, not on whichever
  // corner is larger.
  EXPECT_EQ(screen.penX, 10);
  EXPECT_EQ(screen.penY, 5);
  console::drawBox(screen, 100, 100, 102, 101, 2, true);
  EXPECT_EQ(pixelsOf(screen, 2).size(), 6u);
  // The hatch of the moon lander: a box one pixel high is a line.
  console::drawBox(screen, 3, 50, 5, 50, 3, false);
  EXPECT_EQ(pixelsOf(screen, 3), (std::set<Pixel>{{3, 50}, {4, 50}, {5, 50}}));
}

TEST_F(Graphics, BoxesBeyondTheScreenAreClipped) {
  console::drawBox(screen, -1000000, -1000000, 1000000, 1000000, 2, true);
  EXPECT_EQ(pixelsOf(screen, 2).size(), 64000u);
  // Edges beyond the screen have to vanish. Had they been moved to the rim instead, colour 1 would
  // show along the border.
  console::drawBox(screen, -5, -5, 400, 300, 1, false);  // every edge off the screen
  EXPECT_TRUE(pixelsOf(screen, 1).empty());
  // Only the left edge, at x -5, is lost. The top row still runs from x 0 to 5, while (0, 15) lies
  // inside the outline and keeps the earlier colour 2.
  console::drawBox(screen, -5, 10, 5, 20, 3, false);
  EXPECT_EQ(screen.pixel(5, 15), 3);
  EXPECT_EQ(screen.pixel(0, 10), 3);
  EXPECT_EQ(screen.pixel(0, 15), 2);
}

// ---- ellipses ----------------------------------------------------------

struct EllipseCase {
  int radius;
  // Height over width. Up to 1 the radius is the horizontal one and the vertical is scaled: 8 at
  // 0.36 gives 2.88, so 3. Above 1 the radius is vertical and the horizontal is divided: 10 at 2.0
  // gives 5.
  double aspect;
  int rx;  // the radii the outline must reach
  int ry;
};

// Bounding box, mirror symmetry and the four extreme points.
TEST_F(Graphics, EllipseReachesItsRadiiAndIsSymmetric) {
  const EllipseCase cases[] = {{8, 0.36, 8, 3},  {8, 0.2, 8, 2},    {4, 5.0 / 6, 4, 3}, {10, 1.0, 10, 10},
                               {10, 2.0, 5, 10}, {30, 0.5, 30, 15}, {6, 0.0, 6, 0},     {9, 1e9, 0, 9},
                               {7, 0.01, 7, 0},  {1, 1.0, 1, 1},    {95, 1.0, 95, 95},  {99, 0.05, 99, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " aspect " << c.aspect);
    screen = console::Screen{};
    console::drawEllipse(screen, 160, 100, c.radius, 1, c.aspect);
    const auto lit = pixelsOf(screen, 1);
    // These starting values lie outside the screen, so an outline with no lit pixels fails the
    // bounds checks below.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (const auto& [x, y] : lit) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Mirroring about the centre (160, 100) turns x into 320 - x and y into 200 - y.
      EXPECT_TRUE(lit.count({320 - x, y}) && lit.count({x, 200 - y})) << x << "," << y;
    }
    EXPECT_EQ(minX, 160 - c.rx);
    EXPECT_EQ(maxX, 160 + c.rx);
    EXPECT_EQ(minY, 100 - c.ry);
    EXPECT_EQ(maxY, 100 + c.ry);
    for (const Pixel& p :
         {Pixel{160 - c.rx, 100}, Pixel{160 + c.rx, 100}, Pixel{160, 100 - c.ry}, Pixel{160, 100 + c.ry}})
      EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
  }
}

// For every pair of radii up to 24: each outline pixel lies within 0.6 pixel
// of the true ellipse along its row or its column (the midpoint test judges
// by the ellipse's equation, not by distance, hence a little over half), the
// outline is one piece, and it holds a fill started at its centre.
TEST_F(Graphics, EllipseOutlineIsClosedAndTrue) {
  for (int rx = 1; rx <= 24; ++rx) {
    for (int ry = 1; ry <= 24; ++ry) {
      SCOPED_TRACE(::testing::Message() << "rx " << rx << " ry " << ry);
      screen = console::Screen{};
      // The radius passed has to be the larger of the two, as the aspect scales the other one
      // down. For rx 5 and ry 10 that is radius 10 with aspect 2.
      if (rx >= ry)
        console::drawEllipse(screen, 100, 100, rx, 1, double(ry) / rx);
      else
        console::drawEllipse(screen, 100, 100, ry, 1, double(ry) / rx);
      const auto lit = pixelsOf(screen, 1);
      for (const auto& [x, y] : lit) {
        const double u = std::abs(x - 100), v = std::abs(y - 100);
        // Beyond the radius the square root would be of a negative number, so 99 stands in and
        // loses to the other measure.
        const double rowMiss = u <= rx ? std::abs(v - ry * std::sqrt(1 - u * u / (rx * rx))) : 99;
        const double columnMiss = v <= ry ? std::abs(u - rx * std::sqrt(1 - v * v / (ry * ry))) : 99;
        // The smaller miss counts because one of them is misleading where the curve is steep. On a
        // circle of radius 10, the offset (10, 2) misses by 2 vertically but by only about 0.2
        // horizontally.
        ASSERT_LE(std::min(rowMiss, columnMiss), 0.6) << x << "," << y;
      }
      EXPECT_TRUE(inOnePiece(lit));
      // A gap in the outline would let the fill out to the rest of the screen, which the strict
      // limits below would catch.
      console::floodFill(screen, 100, 100, 2, 1);
      for (const auto& [x, y] : pixelsOf(screen, 2)) {
        ASSERT_LT(std::abs(x - 100), rx) << x << "," << y;
        ASSERT_LT(std::abs(y - 100), ry) << x << "," << y;
      }
      EXPECT_EQ(screen.pixel(100, 100), 2);
    }
  }
}

TEST_F(Graphics, EllipseOfRadiusZeroIsOnePointAndFarEllipsesAreClipped) {
  console::drawEllipse(screen, 30, 40, 0, 2, 0.36);
  EXPECT_EQ(pixelsOf(screen, 2), (std::set<Pixel>{{30, 40}}));
  const auto before = screen.pixels;
  constexpr int kFar = std::numeric_limits<int>::max();
  // Centre plus radius exceeds the int range here, so the clipping has to cope with sums wider
  // than int.
  console::drawEllipse(screen, kFar, -kFar, 32767, 1, 1.0);
  console::drawEllipse(screen, -kFar, kFar, 32767, 1, 0.001);
  EXPECT_EQ(screen.pixels, before);
  // Larger than the screen: only the top of the outline shows.
  console::drawEllipse(screen, 160, 300, 32767, 3, 300.0 / 32767);
  // The aspect makes the vertical radius 300, so the top of the outline is at row 300 - 300 = 0.
  // Row 1 below it is inside and stays dark.
  EXPECT_EQ(screen.pixel(160, 0), 3);
  EXPECT_EQ(screen.pixel(160, 1), 0);
}

TEST_F(Graphics, EllipseRejectsRadiiAndAspectsOutOfRange) {
  EXPECT_THROW(console::drawEllipse(screen, 160, 100, -1, 1, 1.0), console::ConsoleError);
  EXPECT_THROW(console::drawEllipse(screen, 160, 100, 32768, 1, 1.0), console::ConsoleError);
  EXPECT_THROW(console::drawEllipse(screen, 160, 100, 10, 1, std::nan("")), console::ConsoleError);
  EXPECT_THROW(console::drawEllipse(screen, 160, 100, 10, 1, -0.5), console::ConsoleError);
  // The bad arguments are refused before anything is drawn. NaN needs its own attention, since an
  // ordinary comparison with a limit is false for it.
  EXPECT_EQ(screen.version, 0u);
}

// ---- flood fill ----------------------------------------------------------

TEST_F(Graphics, FillStopsAtTheBorderAndPaintsOverTheFillColourInside) {
  console::drawBox(screen, 50, 50, 90, 80, 3, false);
  for (int i = 0; i < 25; ++i) {  // leftovers of colours 1 and 2 inside
    // Both trails stay strictly inside the box. Colour 2 is also the fill colour, so a fill that
    // took its own colour for finished ground could stop at them.
    screen.pixel(52 + i, 53 + i % 20) = 2;
    screen.pixel(85 - i, 55 + i % 15) = 1;
  }
  console::setPixel(screen, 200, 150, 2);  // outside the box: left alone
  console::floodFill(screen, 60, 60, 2, 3);
  for (int y = 0; y < console::kGraphicsHeight; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x) {
      const bool inside = x > 50 && x < 90 && y > 50 && y < 80;
      const bool edge = !inside && x >= 50 && x <= 90 && y >= 50 && y <= 80;
      const int expected = inside ? 2 : edge ? 3 : (x == 200 && y == 150) ? 2 : 0;
      ASSERT_EQ(screen.pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(Graphics, FillInTheBorderColourTurnsStrayPixelsInsideIntoIt) {
  console::drawBox(screen, 10, 10, 40, 30, 1, false);
  screen.pixel(20, 20) = 2;
  // It lies on the seed's own row, so the run to the right ends at x 24 and the rest of that row
  // is reached through the rows beside it.
  screen.pixel(25, 15) = 1;  // a lone border pixel is stepped round
  console::floodFill(screen, 15, 15, 1, 1);
  for (int y = 11; y < 30; ++y)
    for (int x = 11; x < 40; ++x) ASSERT_EQ(screen.pixel(x, y), 1) << x << "," << y;
  EXPECT_EQ(pixelsOf(screen, 1).size(), 31u * 21u);
}

TEST_F(Graphics, FillStartingOnTheBorderOrOffTheScreenDoesNothing) {
  console::drawBox(screen, 10, 10, 40, 30, 3, false);
  const auto before = screen.pixels;
  console::floodFill(screen, 10, 20, 2, 3);
  console::floodFill(screen, -1, 20, 2, 3);
  console::floodFill(screen, 20, 200, 2, 3);
  EXPECT_EQ(screen.pixels, before);
  // The one rise comes from drawing the box; none of the three fills adds to it.
  EXPECT_EQ(screen.version, 1u);
}

TEST_F(Graphics, DiagonalLinesHoldAFill) {
  console::drawLine(screen, 100, 50, 130, 80, 3);
  console::drawLine(screen, 130, 80, 100, 110, 3);
  console::drawLine(screen, 100, 110, 70, 80, 3);
  console::drawLine(screen, 70, 80, 100, 50, 3);
  // Neighbouring pixels of a diagonal wall touch only at their corners. The fill must therefore
  // spread up, down, left and right only; a diagonal step would slip through.
  console::floodFill(screen, 100, 80, 1, 3);
  const auto filled = pixelsOf(screen, 1);
  EXPECT_EQ(filled.size(), 29u * 29u + 30u * 30u);  // the diamond's inside, rows 51 to 109
  for (const auto& [x, y] : filled) ASSERT_LT(std::abs(x - 100) + std::abs(y - 80), 30);
}

// A whole screen of mixed colours, and a winding passage that makes the fill
// turn back on itself row after row.
TEST_F(Graphics, FillReachesEveryPixelOfLargeAndWindingAreas) {
  scramble(screen);
  // Recolouring the 3s removes the border colour altogether, so nothing may stop the fill, not
  // even pixels that already have colour 2.
  for (auto& pixel : screen.pixels)
    if (pixel == 3) pixel = 1;
  console::floodFill(screen, 319, 199, 2, 3);
  EXPECT_EQ(pixelsOf(screen, 2).size(), 64000u);

  screen = console::Screen{};
  // The walls stand at rows 3, 7, up to 199. Even-numbered ones leave x 319 open and odd-numbered
  // ones x 0, so the only way down crosses the full width between walls.
  for (int y = 3; y < console::kGraphicsHeight; y += 4)  // walls open at alternate ends
    console::drawLine(screen, (y / 4) % 2 ? 1 : 0, y, (y / 4) % 2 ? 319 : 318, y, 3);
  console::floodFill(screen, 0, 0, 1, 3);
  EXPECT_EQ(pixelsOf(screen, 0).size(), 0u);
}

// ---- images --------------------------------------------------------------

TEST_F(Graphics, CaptureTakesTheRectangleClippedToTheScreen) {
  scramble(screen);
  // The corners are given lower right first. Both are included, so the width is 250 - 65 + 1 = 186
  // and the height 133 - 45 + 1 = 89, stored row by row from the upper left.
  const console::Image image = console::captureImage(screen, 250, 133, 65, 45);
  ASSERT_EQ(image.width, 186);
  ASSERT_EQ(image.height, 89);
  EXPECT_EQ(image.pixels[0], screen.pixel(65, 45));
  EXPECT_EQ(image.pixels[185], screen.pixel(250, 45));
  EXPECT_EQ(image.pixels.back(), screen.pixel(250, 133));

  const console::Image corner = console::captureImage(screen, -10, -10, 5, 5);
  EXPECT_EQ(corner.width, 6);
  EXPECT_EQ(corner.height, 6);
  EXPECT_EQ(corner.pixels.size(), 36u);
  // Columns 330 to 400 are all past the right edge, so the result is an empty image and not an
  // error.
  const console::Image none = console::captureImage(screen, 400, 10, 330, 20);
  EXPECT_EQ(none.width * none.height, 0);
  EXPECT_TRUE(none.pixels.empty());
}

TEST_F(Graphics, OverwritePutCopiesAndClips) {
  console::drawBox(screen, 0, 0, 9, 9, 2, true);
  console::setPixel(screen, 4, 4, 1);
  const console::Image image = console::captureImage(screen, 0, 0, 9, 9);
  console::putImage(screen, 315, 195, image, console::PutMode::Overwrite);
  // Only the image's upper left 5 by 5 pixels fit between (315, 195) and the screen's corner.
  std::vector<std::uint8_t> visible(25, 2);
  visible.back() = 1;  // the image's (4, 4)
  EXPECT_EQ(console::captureImage(screen, 315, 195, 319, 199).pixels, visible);
  console::putImage(screen, 100, 100, image, console::PutMode::Overwrite);
  EXPECT_EQ(console::captureImage(screen, 100, 100, 109, 109).pixels, image.pixels);
  // Six columns are cut off on the left, so image columns 6 to 9 land on screen columns 0 to 3 and
  // column 4 is untouched.
  console::putImage(screen, -6, 50, image, console::PutMode::Overwrite);
  EXPECT_EQ(screen.pixel(0, 50), 2);
  EXPECT_EQ(screen.pixel(3, 50), 2);
  EXPECT_EQ(screen.pixel(4, 50), 0);
}

// Two exclusive-or puts at one place restore the screen, also where the image
// hangs over the edge and where copies overlap on the way (the title logo's
// steps of 15 pixels up and to the right).
TEST_F(Graphics, ExclusiveOrPutTwiceRestores) {
  scramble(screen);
  const auto original = screen.pixels;
  const console::Image logo = console::captureImage(screen, 65, 45, 250, 133);
  console::putImage(screen, 65, 45, logo, console::PutMode::Xor);
  // A value combined with itself by exclusive or is 0, so the first put blanks the area it was
  // captured from.
  EXPECT_EQ(console::captureImage(screen, 65, 45, 250, 133).pixels, std::vector<std::uint8_t>(186 * 89, 0));
  console::putImage(screen, 65, 45, logo, console::PutMode::Xor);
  EXPECT_EQ(screen.pixels, original);

  const Pixel places[] = {{65, 65}, {80, 50}, {95, 35}, {300, 190}, {-100, -40}, {250, -60}};
  for (const auto& [x, y] : places) console::putImage(screen, x, y, logo, console::PutMode::Xor);
  // Without this check, puts that did nothing would pass the test as well.
  EXPECT_NE(screen.pixels, original);
  // The order of removal does not matter, because exclusive or gives the same result in any order;
  // what matters is that a copy is clipped the same way both times.
  for (const auto& [x, y] : places) console::putImage(screen, x, y, logo, console::PutMode::Xor);
  EXPECT_EQ(screen.pixels, original);
}

TEST_F(Graphics, PutIgnoresFarPlacesAndRejectsAMalformedImage) {
  const console::Image image = console::captureImage(screen, 0, 0, 30, 30);
  constexpr int kFar = std::numeric_limits<int>::max();
  console::putImage(screen, kFar, kFar, image, console::PutMode::Overwrite);
  console::putImage(screen, -kFar - 1, 0, image, console::PutMode::Xor);
  EXPECT_EQ(screen.version, 0u);
  // A 4 by 4 image needs 16 pixels and this one has 15, so reading it in full would run past the
  // end.
  console::Image broken{4, 4, std::vector<std::uint8_t>(15, 1)};
  EXPECT_THROW(console::putImage(screen, 0, 0, broken, console::PutMode::Overwrite), console::ConsoleError);
  // Here the product of the sides is 4 and matches the pixel count, so comparing sizes alone would
  // accept it; the negative sides have to be refused in their own right.
  broken = {-2, -2, std::vector<std::uint8_t>(4, 1)};
  EXPECT_THROW(console::putImage(screen, 0, 0, broken, console::PutMode::Xor), console::ConsoleError);
  EXPECT_EQ(screen.version, 0u);
}

}  // namespace
