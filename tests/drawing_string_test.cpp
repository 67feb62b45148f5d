// Drawing strings: the pen commands, the pictures the programs draw with them,
// and the treatment of malformed strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/graphics.h"
#include "tests/screen_pixels.h"

namespace {

using screen_pixels::Pixel;
using screen_pixels::pixelsOf;

// The title logo, drawn one string after the other from the centre.
const std::vector<std::string> kLogo = {
    "c1bl90bu30r30f3d20g3f3d25g3l30u5r24e3u21l25u5r25u20l27u3",
    "br60bd30r40u4l40d4bu4br60nu25d28r30e4u45h4l30bu4r32f7d47",
    "g7l36u61r4c2bl120bd2e15r25f3d32g3f3d19g9u24h3e3u20h4l29",
    "br59bd26e15r36d9g10u4l40",
    "bu29br55e15r34f7d60g11l8e7u49h7l35",
};

// The moon landscape comes in three pieces that split commands.
const std::string kLandscape = std::string("bm0,165m+10,+15r10m+10,-7r2f10e2m+10,+5r18m+5,+2e6m+5,-2m+5,-") +
                               "2f6m+5,-2r15m+4,+3r3e1r5r1e3m+4,-3r35e3r6r15m+6,+2r6f3r20m+" +
                               "14,+3f3r14e3m+14,-10r10e10m+10,-5m319,165";

// Colour 0 counts as background and is left out. A pixel has one colour, so the three sets never
// overlap and merge loses nothing.
std::set<Pixel> litPixels(const console::Screen& screen) {
  std::set<Pixel> found;
  for (int colour = 1; colour <= 3; ++colour) found.merge(pixelsOf(screen, colour));
  return found;
}

// Each test gets a new screen, whose pen starts at (160, 100) with colour 3; several tests draw
// from that state without setting it. The screen lives on the heap, and the reference binds to it,
// so owned has to be declared before screen.
class DrawingString : public ::testing::Test {
 protected:
  // Places the pen directly, without drawing or changing the version, and accepts points outside
  // the screen.
  void penAt(int x, int y) {
    screen.penX = x;
    screen.penY = y;
  }
  Pixel pen() const { return {screen.penX, screen.penY}; }

  std::unique_ptr<console::Screen> owned = std::make_unique<console::Screen>();
  console::Screen& screen = *owned;
};

TEST_F(DrawingString, NDrawsAndPutsThePenBack) {
  penAt(100, 100);
  console::drawString(screen, "nu25");
  std::set<Pixel> column;
  // A length of 25 lights 26 pixels, as both the starting point and the end point are drawn.
  for (int y = 75; y <= 100; ++y) column.insert({100, y});
  EXPECT_EQ(litPixels(screen), column);
  EXPECT_EQ(pen(), Pixel(100, 100));
}

TEST_F(DrawingString, BMovesWithoutDrawing) {
  console::drawString(screen, "bl90");
  EXPECT_TRUE(litPixels(screen).empty());
  // The untouched pen starts at x = 160, and 160 - 90 = 70.
  EXPECT_EQ(pen(), Pixel(70, 100));
  EXPECT_EQ(screen.version, 0u);
}

TEST_F(DrawingString, MIsRelativeWhenItsFirstNumberHasASign) {
  penAt(40, 172);
  console::drawString(screen, "m+10,-7");
  EXPECT_EQ(pen(), Pixel(50, 165));
  EXPECT_TRUE(litPixels(screen).count({40, 172}) && litPixels(screen).count({50, 165}));
  // The plus before 5 makes both numbers offsets: (50, 165) becomes (55, 167), although the 2 has
  // no sign.
  console::drawString(screen, "bm+5,2");  // the second number's sign is optional
  EXPECT_EQ(pen(), Pixel(55, 167));
  console::drawString(screen, "m-5,+3");
  EXPECT_EQ(pen(), Pixel(50, 170));
  // Unsigned numbers are absolute, so the same end is reached from either corner and from a pen
  // far outside the screen.
  for (const Pixel& start : {Pixel{0, 0}, Pixel{319, 199}, Pixel{-400, 900}}) {
    penAt(start.first, start.second);
    console::drawString(screen, "m319,165");
    EXPECT_EQ(pen(), Pixel(319, 165));
  }
}

TEST_F(DrawingString, EveryDirectionAndTheDefaultOfOne) {
  struct Case {
    const char* text;
    Pixel end;
  };
  // The diagonals move by the full count on both axes, so "e7" ends at (107, 93). A letter without
  // a number moves by one, but an explicit 0 stays in place and lights one pixel.
  const Case cases[] = {{"u7", {100, 93}}, {"d7", {100, 107}}, {"l7", {93, 100}},  {"r7", {107, 100}},
                        {"e7", {107, 93}}, {"f7", {107, 107}}, {"g7", {93, 107}},  {"h7", {93, 93}},
                        {"u", {100, 99}},  {"h", {99, 99}},    {"r0", {100, 100}}, {"m7,9", {7, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Assigns through the reference, which resets pixels, pen and colour so that one case cannot
    // add lit pixels to the next.
    screen = console::Screen{};
    penAt(100, 100);
    console::drawString(screen, c.text);
    EXPECT_EQ(pen(), c.end);
    const auto lit = litPixels(screen);
    // A line lights one pixel per step along its longer axis. For "m7,9" from (100, 100) the
    // distances are 93 and 91, so 94 pixels are expected.
    const int span = std::max(std::abs(c.end.first - 100), std::abs(c.end.second - 100));
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(span + 1));
    EXPECT_TRUE(lit.count({100, 100}) && lit.count(c.end));
  }
}

// Upper and lower case, spaces anywhere between commands and ';' between
// them all draw the same picture.
TEST_F(DrawingString, CaseSpacesAndSemicolonsDoNotMatter) {
  // Covers a colour, absolute and relative moves, both prefixes and a diagonal. The pen goes by
  // (30, 10), (30, 15) and (33, 13) to (37, 9); the n before l7 brings it back to (30, 15).
  const std::string plain = "c2bm10,10r20d5nl7bm+3,-2e4";
  penAt(0, 0);
  console::drawString(screen, plain);
  const auto expected = screen.pixels;
  const Pixel end = pen();
  for (const std::string text : {"C2BM10,10R20D5NL7BM+3,-2E4", " c2 b m 10 , 10 r 20 ; d5;;nl7 bm +3,-2 e4 ;",
                                 "C2;Bm10,10;R20;d5;N L7;bM+3,-2;E4"}) {
    SCOPED_TRACE(text);
    screen = console::Screen{};
    penAt(0, 0);
    console::drawString(screen, text);
    EXPECT_EQ(screen.pixels, expected);
    EXPECT_EQ(pen(), end);
  }
}

TEST_F(DrawingString, TheColourHoldsForLaterStrings) {
  screen.penColour = 3;
  console::drawString(screen, "c2");
  EXPECT_EQ(screen.penColour, 2);
  console::drawString(screen, "r5");
  // r5 covers x = 160 to 165, six pixels, in the colour set by the string before.
  EXPECT_EQ(pixelsOf(screen, 2).size(), 6u);
  console::drawString(screen, "c0 l4 c1 d3");
  // Drawing l4 in colour 0 erases x = 165 down to 161, leaving only the first pixel. The pen then
  // stands at (161, 100), from where d3 lights four pixels in colour 1.
  EXPECT_EQ(pixelsOf(screen, 2), (std::set<Pixel>{{160, 100}}));
  EXPECT_EQ(pixelsOf(screen, 1).size(), 4u);
  EXPECT_EQ(screen.penColour, 1);
}

TEST_F(DrawingString, PyramidIsAClosedTriangleThatHoldsAFill) {
  // Besides lighting the apex, setPixel leaves the pen on it with colour 1; the string below names
  // neither a starting point nor a colour and relies on both.
  console::setPixel(screen, 81, 105, 1);
  console::drawString(screen, "G10 R20 H10");
  EXPECT_EQ(pen(), Pixel(81, 105));
  const auto outline = pixelsOf(screen, 1);
  // The apex is already lit, and each side starts on a lit pixel, so the sides add 10, 20 and 10
  // new pixels; the last one closes on the apex, which makes 40 in all.
  EXPECT_EQ(outline.size(), 10u + 20u + 10u);
  for (const Pixel& corner : {Pixel{81, 105}, Pixel{71, 115}, Pixel{91, 115}}) EXPECT_TRUE(outline.count(corner));
  // The outline must be closed by now, or the fill would leak out and break the count of 121 = 11
  // * 11 below.
  console::floodFill(screen, 81, 110, 1, 1);
  const auto filled = pixelsOf(screen, 1);
  EXPECT_EQ(filled.size(), 121u);  // 1 + 3 + ... + 21 pixels, row by row
  // Row y may reach at most y - 105 pixels to either side of x = 81, which shows that nothing
  // spilled past the slanted sides.
  for (const auto& [x, y] : filled) ASSERT_LE(std::abs(x - 81), y - 105) << x << "," << y;
}

// The five strings of the title logo, each starting where the last ended,
// the second drawing in the first one's colour.
TEST_F(DrawingString, TitleLogoEndsWhereExpectedAndCoversItsArea) {
  // Pen positions after each string. As every string starts with a blank move from the previous
  // end, the order matters and one wrong end shifts all that follow.
  const Pixel ends[] = {{70, 70}, {229, 121}, {71, 69}, {131, 95}, {188, 66}};
  for (std::size_t i = 0; i < kLogo.size(); ++i) {
    console::drawString(screen, kLogo[i]);
    EXPECT_EQ(pen(), ends[i]) << "logo " << i + 1;
    if (i == 1) {
      // The second string names no colour and stays in the first one's colour 1; colour 2 only
      // arrives with the third string.
      EXPECT_TRUE(pixelsOf(screen, 2).empty());
      EXPECT_TRUE(pixelsOf(screen, 1).count({150, 100}));  // on logo 2's "r40" from (130, 100)
    }
  }
  // The starting values lie outside the 320 by 200 screen, so the first lit pixel replaces all
  // four.
  int minX = 999, maxX = -1, minY = 999, maxY = -1;
  for (const auto& [x, y] : litPixels(screen))
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  EXPECT_EQ(minX, 70);
  EXPECT_EQ(maxX, 242);
  EXPECT_EQ(minY, 51);
  EXPECT_EQ(maxY, 129);
  EXPECT_TRUE(pixelsOf(screen, 3).empty());
  EXPECT_FALSE(pixelsOf(screen, 2).empty());
}

TEST_F(DrawingString, MoonLandscapeRunsThroughItsPointsAndEndsAtTheRightEdge) {
  // The pieces must be joined before drawing: the first ends in "m+5,-" and its number, 2, opens
  // the second, so neither would parse alone.
  console::drawString(screen, kLandscape);
  EXPECT_EQ(pen(), Pixel(319, 165));
  // The corners of the line in drawing order, each the sum of the moves so far: (0, 165) plus (10,
  // 15) gives (10, 180), and r10 leads on to (20, 180).
  const Pixel points[] = {{0, 165},   {10, 180},  {20, 180},  {30, 173},  {32, 173},  {42, 183},  {44, 181},
                          {54, 186},  {72, 186},  {77, 188},  {83, 182},  {88, 180},  {93, 178},  {99, 184},
                          {104, 182}, {119, 182}, {123, 185}, {126, 185}, {127, 184}, {133, 184}, {136, 181},
                          {140, 178}, {175, 178}, {178, 175}, {199, 175}, {205, 177}, {211, 177}, {214, 180},
                          {234, 180}, {248, 183}, {251, 186}, {265, 186}, {268, 183}, {282, 173}, {292, 173},
                          {302, 163}, {312, 158}, {319, 165}};
  const auto lit = pixelsOf(screen, 3);
  for (const Pixel& point : points) EXPECT_TRUE(lit.count(point)) << point.first << "," << point.second;
  for (int x = 140; x <= 175; ++x) EXPECT_TRUE(lit.count({x, 178})) << x;  // the landing pad
  // One unbroken line from the left edge to the right: every column is hit.
  std::set<int> columns;
  for (const auto& [x, y] : lit) columns.insert(x);
  // The column set drops repeats, so 320 entries mean that no x from 0 to 319 was missed.
  EXPECT_EQ(columns.size(), 320u);
}

TEST_F(DrawingString, SurfaceCracksDrawInTheBackgroundColour) {
  // Colour 0 shows only against a lit ground, so rows 150 to 199 are filled with colour 3 first.
  console::drawBox(screen, 0, 150, 319, 199, 3, true);
  console::drawString(screen, "c0bm43,183f5bm102,180g15bm292,173m+10,+10r15");
  EXPECT_EQ(pen(), Pixel(317, 183));
  EXPECT_EQ(screen.penColour, 0);
  // f5 clears 6 pixels, g15 clears 16 and the slanted move 11; r15 adds 15, since its first pixel
  // is already cleared. The rest is the area above the box, 64000 - 16000 = 48000 pixels that were
  // 0 all along.
  EXPECT_EQ(pixelsOf(screen, 0).size(), 6u + 16u + 11u + 15u + 64000u - 320u * 50u);
  for (const Pixel& p : {Pixel{43, 183}, Pixel{48, 188}, Pixel{87, 195}, Pixel{302, 183}, Pixel{317, 183}})
    EXPECT_EQ(screen.pixel(p.first, p.second), 0);
  EXPECT_EQ(screen.pixel(102, 180), 0);
}

TEST_F(DrawingString, LongMovesAndFarPensAreClipped) {
  penAt(0, 199);
  console::drawString(screen, "r32767 bm-32767,+0 e32767");
  // The pen keeps its true position outside the screen rather than stopping at the edge; only the
  // pixels are clipped.
  EXPECT_EQ(pen(), Pixel(32767, 199 - 32767));
  // The row lights 320 pixels. The diagonal from (0, 199) leaves the top at x = 199 after 200
  // pixels, one of them shared with the row.
  EXPECT_EQ(pixelsOf(screen, 3).size(), 320u + 199u);
  penAt(0, 0);
  // The signed blank move is relative, so the pen has to be at (0, 0) first. The absolute line
  // then runs from (-32767, -32767) to (32767, 32767) and must still hit the exact diagonal where
  // it crosses the screen.
  console::drawString(screen, "bm-32767,-32767 m32767,32767");
  for (int i = 0; i < console::kGraphicsHeight; ++i) EXPECT_EQ(screen.pixel(i, i), 3) << i;
}

TEST_F(DrawingString, OneVersionPerString) {
  console::drawString(screen, kLandscape);
  // Dozens of lines in one string raise the version once, while strings that draw nothing leave it
  // alone.
  EXPECT_EQ(screen.version, 1u);
  console::drawString(screen, "");
  console::drawString(screen, " ; ");
  EXPECT_EQ(screen.version, 1u);
}

// Each malformed string is refused as a whole: the message quotes it and
// gives the place, and neither the screen nor the pen changes.
TEST_F(DrawingString, MalformedStringsAreRefusedWithTheirPosition) {
  struct Case {
    std::string text;
    std::string where;
  };
  // Positions count from 1 and include spaces. A bad number is reported at its first digit, behind
  // a valid sign, as in "m-999999999,5" at 3. In the two range cases each number is valid by
  // itself; the position is that of the movement letter whose sum leaves the range, such as 32767
  // + 1.
  const Case cases[] = {
      {"r10x5", "position 4"},    // unknown letter
      {"r10 10", "position 5"},   // a number without a command
      {"r10 b", "at the end"},    // prefix without a movement
      {"r10 bc1", "position 6"},  // prefix in front of a colour
      {"nb", "at the end"},       //
      {"m10", "at the end"},      // M without its comma
      {"m10 20", "position 5"},   //
      {"m10,", "at the end"},     // M without its y
      {"m,5", "position 2"},      // M without its x
      {"m+,5", "position 3"},     //
      {"r32768", "position 2"},   // number overflow
      {"u99999999999999999999", "position 2"},
      {"m-999999999,5", "position 3"},           //
      {"c4", "position 2"},                      // colour out of range
      {"c", "at the end"},                       //
      {"c-1", "position 2"},                     //
      {"u-5", "position 2"},                     // signs belong to M only
      {"r+5", "position 2"},                     //
      {"bm-32767,0 bm-32767,0", "position 13"},  // the pen would leave the 16-bit range
      {"m32767,0 r1", "position 10"},            //
      {"ta90", "position 1"},                    // commands the notation does not have
      {"s4", "position 1"},                      //
      {"p1,3", "position 1"},                    //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The starting point is part of the range cases: from x = 100 the first -32767 gives -32667,
    // which is still allowed, and only the second goes below -32768.
    penAt(100, 100);
    screen.penColour = 3;
    try {
      console::drawString(screen, c.text);
      ADD_FAILURE() << "accepted";
    } catch (const console::ConsoleError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"" + c.text + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
    }
    // In "r10x5" the r10 is well formed, yet none of its pixels may appear: an error late in the
    // string must undo or forestall everything before it.
    EXPECT_TRUE(litPixels(screen).empty());
    EXPECT_EQ(pen(), Pixel(100, 100));
    EXPECT_EQ(screen.penColour, 3);
    EXPECT_EQ(screen.version, 0u);
  }
}

// The same wording as a music string's errors.
TEST_F(DrawingString, MessagesNameWhatIsWrong) {
  // Compares whole messages, which are built from the quoted string, the fault and the place, so
  // any change of wording has to be made here too.
  const std::pair<std::string, std::string> cases[] = {
      {"c4", "drawing string \"c4\": colour 4 out of range 0-3 at position 2"},
      {"r32768", "drawing string \"r32768\": number 32768 out of range 0-32767 at position 2"},
      {"r10x5", "drawing string \"r10x5\": unknown command 'x' at position 4"},
      {"m10", "drawing string \"m10\": M without a comma between x and y at the end"},
  };
  for (const auto& [text, message] : cases) {
    try {
      console::drawString(screen, text);
      ADD_FAILURE() << text << " accepted";
    } catch (const console::ConsoleError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST_F(DrawingString, AMessageShowsTheStringInUtf8) {
  try {
    // In code page 437 "ö" is one byte, and the message must turn it back into two bytes of UTF-8
    // for the quoted text to match. It is the fourth character, after "r5" and the space.
    console::drawString(screen, "r5 ö"_cp);
    ADD_FAILURE() << "accepted";
  } catch (const console::ConsoleError& error) {
    EXPECT_NE(std::string(error.what()).find("\"r5 ö\""), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("position 4"), std::string::npos) << error.what();
  }
}

// Whatever the text, a string is either drawn or refused whole, and the pen
// stays within 16-bit coordinates.
TEST_F(DrawingString, RandomTextIsDrawnOrRefusedWhole) {
  // Mostly command letters, digits and separators, so that some strings parse; "x" is no command,
  // and the repeated 9 makes large numbers more frequent.
  const std::string alphabet = "UDLREFGHMBNCudlrm0123456789999,+-; x";
  // A fixed start value gives the same 3000 strings on every run, so a failure can be repeated.
  std::uint32_t state = 7;
  auto next = [&](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken.
    return (state >> 8) % range;
  };
  int drawn = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (std::uint32_t i = 0, length = 1 + next(30); i < length; ++i)
      text += alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
    // The screen is not reset between strings: pen, colour and pixels carry over, so the pen can
    // drift far out and range errors can arise from sums. The state to compare with is therefore
    // taken anew each round.
    const auto before = screen.pixels;
    const Pixel penBefore = pen();
    const int colourBefore = screen.penColour;
    try {
      console::drawString(screen, text);
      ++drawn;
      ASSERT_GE(std::min(screen.penX, screen.penY), -32768) << text;
      ASSERT_LE(std::max(screen.penX, screen.penY), 32767) << text;
      ASSERT_TRUE(screen.penColour >= 0 && screen.penColour <= 3) << text;
    } catch (const console::ConsoleError&) {
      ASSERT_EQ(screen.pixels, before) << text;
      ASSERT_EQ(pen(), penBefore) << text;
      ASSERT_EQ(screen.penColour, colourBefore) << text;
    }
  }
  // Without this check the test would also pass if every string were refused, and the range checks
  // on drawn strings would never run.
  EXPECT_GT(drawn, 100);  // the mix holds plenty of well-formed strings too
}

}  // namespace
