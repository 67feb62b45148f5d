// ZUDOR as a whole: scripted matches against the computer and between two
// players, the questions and their keys, the screens and the farewell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "programs/zudor/zudor.h"
#include "tests/harness.h"

namespace {

using testing_harness::ScriptedRun;

// The caps lock is on by default because the program otherwise stops at its request for capitals
// before it asks anything. Just the test of that request passes false.
testing_harness::RunSetup setup(const std::string& keys, bool capsLock = true) {
  testing_harness::RunSetup s;
  s.keys = keys;
  s.capsLock = capsLock;
  return s;
}

// Keys that drop into each column in turn: the marker starts on column 5.
std::string columnKeys(const std::vector<int>& columns) {
  // The marker is back on column 5 at each turn, so each column is reached from there and at most
  // one of the two loops adds keys. Column 3 gives two steps left and Enter, column 7 two steps
  // right and Enter, column 5 just Enter.
  std::string keys;
  for (const int column : columns) {
    for (int c = column; c < 5; ++c) keys += "{Left}";
    for (int c = 5; c < column; ++c) keys += "{Right}";
    keys += "{Enter}";
  }
  return keys;
}

// The piece a cell shows: 1 pyramid, 2 sphinx, 0 empty (read from a pixel
// that both shapes cover and neither square has).
int pieceShown(const console::Screen& screen, int row, int column) {
  // Colour 0 is read as the pyramid and 2 as the sphinx; the bare squares are colour 1 or 3 and
  // fall through to 0. The offset 11 is the middle of a cell 23 pixels wide, and 12 lies a little
  // below the middle of its 21 rows.
  const int colour = screen.pixel(zudor::cellX(column) + 11, zudor::cellY(row) + 12);
  return colour == 0 ? 1 : colour == 2 ? 2 : 0;
}

int countPieces(const console::Screen& screen, int piece) {
  // The count is taken from the pixels on the screen, not from the board model, so it also proves
  // that the pieces were drawn.
  int count = 0;
  for (int row = 2; row <= 8; ++row)
    for (int column = 2; column <= 8; ++column) count += pieceShown(screen, row, column) == piece;
  return count;
}

// The column a text starts at on a row, 0 when it is not there.
int textColumn(const std::string& rowText, const std::string& text) {
  // The offset found counts from 0 and screen columns from 1, hence the added one, which also
  // keeps 0 free to mean "not there". It counts bytes, so it equals the screen column as long as
  // what stands before the text is single-byte characters.
  const auto at = rowText.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int countTones(const ScriptedRun& run, int frequencyHz) {
  // Held in one variable so that begin and end belong to the same list.
  const auto tones = run.tones();
  return static_cast<int>(
      std::count_if(tones.begin(), tones.end(), [&](const auto& t) { return t.frequencyHz == frequencyHz; }));
}

// The tests count this one note to learn how many times a key was refused.
constexpr int kErrorTuneLowHz = 131;  // the error tune's second note, one octave down

// Two players fill the board without a four; the last piece goes into column 2.
const std::vector<int> kDrawnMatch = {5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 3, 3, 3, 3,
                                      3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 2, 2, 2, 2, 2, 2, 8, 8, 8, 8, 8, 8, 8, 2};
// The same, but the 49th piece completes the top row: 5, 6, 7, 8.
const std::vector<int> kWonWithLastPiece = {5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 3, 3, 3, 3,
                                            3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 2, 2, 2, 2, 2, 2, 8, 8, 8, 8, 8, 8, 2, 8};

TEST(ZudorMatch, AgainstTheComputerToItsWin) {
  // 1 picks the computer as opponent and J lets the player begin. The player's sphinxes alternate
  // between columns 2 and 8 and never make a four, so the computer's fourth pyramid, the eighth
  // piece, ends the match. No key is left for the question that follows.
  ScriptedRun run(setup("1J" + columnKeys({2, 8, 2, 8})));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(run.row(2), "Jag vann !"), 15);
  EXPECT_EQ(textColumn(run.row(25), "En match till [J/N] ?"), 12);
  EXPECT_EQ(countPieces(run.screen(), 1), 4);
  EXPECT_EQ(countPieces(run.screen(), 2), 4);
  // The question comes only once the end tune (last note G, 196 Hz) has played.
  const auto tones = run.tones();
  // Guards the calls to back() below, which need at least one tone.
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.back().frequencyHz, 196);
  EXPECT_GE(run.now(), tones.back().start + tones.back().seconds);
}

TEST(ZudorMatch, AnotherMatchOrTheFarewell) {
  struct Case {
    std::string keys;
    int promptTunes;  // wrong keys answered with the prompt tune
    bool backToMenu;
  };
  // Small and capital letters must both be accepted. The third case gives two wrong keys, x and 7,
  // before its N.
  const std::vector<Case> cases = {
      {"N", 0, true}, {"n", 0, true}, {"x7{wait 4}N", 2, true}, {"j", 0, false}, {"J", 0, false}};
  for (const Case& c : cases) {
    // Replays the computer's win each time, then adds the keys that answer the question about
    // another match.
    ScriptedRun run(setup("1J" + columnKeys({2, 8, 2, 8}) + c.keys));
    run.run("ZUDOR", testing_harness::throughMenu(7));
    if (c.backToMenu) {
      EXPECT_EQ(run.lastProgram(), "KAVALUNA") << c.keys;
    } else {
      // A new match stays in the same program and begins again at the opponent question.
      EXPECT_EQ(run.lastProgram(), "ZUDOR") << c.keys;
      EXPECT_EQ(textColumn(run.row(10), "Vem blir antagonist ?"), 8) << c.keys;
    }
    // Each prompt tune ends on B flat (466 Hz); one more for the next opponent question.
    EXPECT_EQ(countTones(run, 466), 1 + c.promptTunes + (c.backToMenu ? 0 : 1)) << c.keys;
  }
}

TEST(ZudorMatch, TheStartAnswerDecidesWhoBegins) {
  struct Case {
    std::string answer;
    int computerPieces;
  };
  // After N the computer opens, so one pyramid stands on the board when the player's turn comes;
  // after J the board is still empty. The last case shows that a wrong key is passed over and the
  // question still takes the j after it.
  for (const Case& c : std::vector<Case>{{"N", 1}, {"n", 1}, {"J", 0}, {"j", 0}, {"?j", 0}}) {
    ScriptedRun run(setup("1" + c.answer));
    run.run("ZUDOR", testing_harness::throughMenu(7));
    EXPECT_EQ(countPieces(run.screen(), 1), c.computerPieces) << c.answer;
    EXPECT_EQ(countPieces(run.screen(), 2), 0) << c.answer;
    EXPECT_EQ(textColumn(run.row(24), "Din tur ..."), 16) << c.answer;
  }
}

TEST(ZudorMatch, OpponentQuestionAnswersWrongKeysWithFourTones) {
  // Two wrong keys: x, and Enter without a choice. Each plays the four rising tones once, so each
  // frequency is counted twice below, and the prompt tune sounds three times: at first and after
  // each refusal.
  ScriptedRun run(setup("x{Enter}"));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(run.row(10), "Vem blir antagonist ?"), 8);
  EXPECT_EQ(textColumn(run.row(15), "►====► Ditt val ?"), 14);
  for (const int hz : {250, 500, 750, 1000}) EXPECT_EQ(countTones(run, hz), 2) << hz;
  EXPECT_EQ(countTones(run, 466), 3);  // the prompt tune ahead of every wait
  const auto tones = run.tones();
  const auto first = std::find_if(tones.begin(), tones.end(), [](const auto& t) { return t.frequencyHz == 250; });
  // Stops the test before first is dereferenced when no such tone was played.
  ASSERT_NE(first, tones.end());
  // Two ticks of the PC timer, which runs at 18.2 a second: about 0.11 seconds.
  EXPECT_NEAR(first->seconds, 2 / 18.2, 0.001);
}

TEST(ZudorMatch, MarkerStartsInTheMiddleAndStopsAtTheEdges) {
  // Four steps left reach column 2 and the fourth is refused; then K, K, M
  // (the letters of the arrows' key codes) on the next turn end on column 4.
  ScriptedRun run(setup("1J{Left}{Left}{Left}{Left}{Enter}KKM{Enter}"));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(pieceShown(run.screen(), 8, 2), 2);
  // One piece for each Enter; the refused step to the left has dropped nothing.
  EXPECT_EQ(countPieces(run.screen(), 2), 2);
  // The computer moves between the two turns and may have taken the bottom of column 4, so the
  // player's piece is looked for on each row.
  bool inColumn4 = false;
  for (int row = 2; row <= 8; ++row) inColumn4 = inColumn4 || pieceShown(run.screen(), row, 4) == 2;
  EXPECT_TRUE(inColumn4);
  EXPECT_EQ(countTones(run, kErrorTuneLowHz), 1);
}

TEST(ZudorMatch, EnterOnAFullColumnIsRefusedAndTheTurnStays) {
  // Seven pieces fill column 5 and the eighth Enter there is refused. The marker still stands on
  // column 5 afterwards, so the single step right for the last move reaches column 6.
  ScriptedRun run(setup("2A{Enter}B{Enter}" + columnKeys({5, 5, 5, 5, 5, 5, 5, 5, 6})));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  // The players alternate from the bottom up, so A's pyramids lie on the even rows 8, 6, 4 and 2
  // and B's sphinxes on 7, 5 and 3.
  for (int row = 8; row >= 2; --row) EXPECT_EQ(pieceShown(run.screen(), row, 5), row % 2 == 0 ? 1 : 2) << row;
  EXPECT_EQ(pieceShown(run.screen(), 8, 6), 2);  // still the second player's move
  EXPECT_EQ(countTones(run, kErrorTuneLowHz), 1);
  EXPECT_EQ(textColumn(run.row(24), "Din tur, A."), 16);
}

TEST(ZudorMatch, TwoPlayersDrawOnAFullBoard) {
  ScriptedRun run(setup("2ANNA{Enter}BO{Enter}" + columnKeys(kDrawnMatch)));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  // 49 moves taken in turn give the beginner the odd ones: 25 against 24.
  EXPECT_EQ(countPieces(run.screen(), 1), 25);
  EXPECT_EQ(countPieces(run.screen(), 2), 24);
  EXPECT_EQ(pieceShown(run.screen(), 8, 5), 1);  // the first name begins, with the pyramid
  EXPECT_EQ(textColumn(run.row(2), "Oavgjort !"), 15);
  EXPECT_EQ(textColumn(run.row(25), "En match till [J/N] ?"), 12);
}

TEST(ZudorMatch, AFourWithTheFortyNinthPieceWins) {
  // The drawn match with its last two moves swapped, so that ANNA gets the top of column 8 instead
  // of column 2. The four must be looked for before the full board is, or this match would end as
  // a draw.
  ScriptedRun run(setup("2ANNA{Enter}BO{Enter}" + columnKeys(kWonWithLastPiece)));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(countPieces(run.screen(), 1) + countPieces(run.screen(), 2), 49);
  EXPECT_EQ(textColumn(run.row(2), "Du vann, ANNA !"), 13);
  EXPECT_EQ(run.row(2).find("Oavgjort"), std::string::npos);
}

TEST(ZudorMatch, EmptyNamesAreAskedAgain) {
  // Both Enters are refused as the first name, so the program still waits on row 5 and has written
  // nothing on row 7.
  ScriptedRun run(setup("2{Enter}{Enter}"));
  run.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(run.row(2), "Ange Era namn ."), 8);
  EXPECT_EQ(textColumn(run.row(5), "Player 1 = "), 3);
  EXPECT_EQ(run.row(7).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(run.screen().cursorRow, 5);
}

TEST(ZudorMatch, LongNamesAreCutToTwelveInTurnTextsAndResults) {
  const std::string names = "2ABCD{Enter}ABCDEFGHIJKLMNOPQRST{Enter}";
  ScriptedRun first(setup(names));
  first.run("ZUDOR", testing_harness::throughMenu(7));
  // Turn texts are centred on 40 columns: these 14 characters leave 13 blanks on either side and
  // start at column 14. With the name of 12 letters the text is 22 long and starts at column 10.
  EXPECT_EQ(textColumn(first.row(24), "Din tur, ABCD."), 14);

  ScriptedRun second(setup(names + "{Enter}"));
  second.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(second.row(24), "Din tur, ABCDEFGHIJKL."), 10);
  // The thirteenth letter must not show, which finding the shorter text alone would not prove.
  EXPECT_EQ(second.row(24).find("ABCDEFGHIJKLM"), std::string::npos);

  // The second player makes a column of four.
  ScriptedRun won(setup(names + columnKeys({2, 5, 3, 5, 2, 5, 3, 5})));
  won.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(won.row(2), "Du vann, ABCDEFGHIJKL !"), 9);
}

TEST(ZudorMatch, CapitalsAreRequiredAtStart) {
  ScriptedRun waiting(setup("", false));
  waiting.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(waiting.row(23), "Programmet fordrar stora bokst"), 3);
  EXPECT_NE(waiting.row(24).find("CAPS LOCK !"), std::string::npos);

  // The key alone moves the program on; the request must also be wiped from row 23.
  ScriptedRun going(setup("{CapsLock}", false));
  going.run("ZUDOR", testing_harness::throughMenu(7));
  EXPECT_EQ(textColumn(going.row(10), "Vem blir antagonist ?"), 8);
  EXPECT_EQ(going.row(23).find_first_not_of(' '), std::string::npos);
}

TEST(ZudorMatch, StartedByItselfItShowsTheGuard) {
  ScriptedRun run(setup("2"));
  // No block from the menu is handed over here. The 2 would choose two players at the opponent
  // question, but the run ends in the menu program instead.
  run.run("ZUDOR");
  EXPECT_EQ(run.lastProgram(), "KAVALUNA");
}

// ---- Screens and images, on the program object --------------------------

class ZudorScreens : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so run and block must stay above zudor,
  // which is constructed from both. The script is empty because these tests call the program's
  // methods directly.
  ScriptedRun run{setup("")};
  frame::SharedBlock block = testing_harness::throughMenu(7);
  zudor::Zudor zudor{run.console(), block};
};

bool sameImage(const console::Image& a, const console::Image& b) {
  // The sizes are compared too, since pixels alone would not tell a plain image of 23 by 21 from
  // one of 21 by 23.
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

int countColour(const console::Image& image, int colour) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), colour));
}

TEST_F(ZudorScreens, TitleShowsThePiecesItsImagesAreCapturedFrom) {
  zudor.startUp();
  EXPECT_EQ(textColumn(run.row(1), "The VANT presents"), 13);
  EXPECT_EQ(textColumn(run.row(2), "Gamespackage 1989"), 7);
  EXPECT_EQ(textColumn(run.row(12), "Zemvarda"), 12);
  EXPECT_EQ(run.screen().graphicsBackground, 1);
  EXPECT_EQ(run.screen().palette, 1);

  const zudor::PieceImages& im = zudor.images;
  for (const console::Image* image : {&im.squareEven, &im.squareOdd, &im.pyramidMarker, &im.pyramidEven, &im.pyramidOdd,
                                      &im.sphinxMarker, &im.sphinxEven, &im.sphinxOdd}) {
    EXPECT_EQ(image->width, 23);
    EXPECT_EQ(image->height, 21);
  }
  EXPECT_EQ(countColour(im.squareEven, 1), 23 * 21);
  EXPECT_EQ(countColour(im.squareOdd, 3), 23 * 21);
  // A filled triangle 21 wide and 11 high: 1 + 3 + ... + 21 pixels.
  for (const console::Image* pyramid : {&im.pyramidEven, &im.pyramidOdd}) EXPECT_EQ(countColour(*pyramid, 0), 121);
  EXPECT_TRUE(sameImage(im.pyramidMarker, im.pyramidEven));  // both squares are cyan
  EXPECT_TRUE(sameImage(im.sphinxMarker, im.sphinxEven));
  EXPECT_EQ(countColour(im.sphinxOdd, 2), countColour(im.sphinxEven, 2));
  EXPECT_GT(countColour(im.sphinxOdd, 2), 100);  // the body
  EXPECT_GT(countColour(im.sphinxOdd, 0), 10);   // the head
  // Counted on the odd square, whose ground is colour 3; the even square is itself colour 1 and
  // would hide the line in the count.
  EXPECT_EQ(countColour(im.sphinxOdd, 1), 5);    // the short line
  // Six pieces stand on the title screen where they were captured.
  const console::Image* shown[] = {&im.pyramidMarker, &im.pyramidEven, &im.pyramidOdd,
                                   &im.sphinxMarker,  &im.sphinxEven,  &im.sphinxOdd};
  // Left edges of the six images. Both corners are included in a capture, so left to left + 22 is
  // 23 pixels and 100 to 120 is 21 rows.
  const int left[] = {70, 100, 130, 175, 205, 235};
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(sameImage(run.console().getImage(left[i], 100, left[i] + 22, 120), *shown[i])) << i;
}

TEST_F(ZudorScreens, BoardIsACheckerboardInAFrameAndTheMarkerToggles) {
  // Must come first, since it captures the images that the board is drawn with. The title is then
  // cleared away, and the images remain.
  zudor.startUp();
  run.console().cls();
  zudor.drawBoard();
  const console::Screen& screen = run.screen();
  // The frame lies one pixel outside the field: seven squares of 23 and six gaps of 1 run from x
  // 77 to 243, and seven of 21 with their gaps from y 24 to 176.
  EXPECT_EQ(screen.pixel(76, 23), 2);
  EXPECT_EQ(screen.pixel(244, 177), 2);
  EXPECT_EQ(screen.pixel(100, 30), 2);             // between columns 2 and 3
  EXPECT_EQ(screen.pixel(77, 24), 1);              // row 2, column 2: even
  EXPECT_EQ(screen.pixel(101, 24), 3);             // row 2, column 3: odd
  EXPECT_EQ(screen.pixel(221 + 22, 156 + 20), 1);  // row 8, column 8: even

  zudor.sideToMove = 2;
  // The first call shows the marker of the side to move above column 8, and the second must leave
  // nothing but background.
  zudor.toggleColumnMarker(8);
  EXPECT_TRUE(sameImage(run.console().getImage(221, 1, 243, 21), zudor.images.sphinxMarker));
  zudor.toggleColumnMarker(8);
  EXPECT_EQ(countColour(run.console().getImage(221, 1, 243, 21), 0), 23 * 21);
}

TEST_F(ZudorScreens, APieceFallsThroughEveryFreeRowAndClearsTheTurnLine) {
  zudor.startUp();
  run.console().cls();
  zudor.drawBoard();
  zudor.sideToMove = 1;
  // These pieces go into the model alone and are not drawn. They leave seven free rows in column
  // 2, four in column 4 and one in column 6.
  for (int piece = 0; piece < 3; ++piece) zudor.board.land(4, 2);
  for (int piece = 0; piece < 6; ++piece) zudor.board.land(6, 2);
  // Writes a turn text first, so that the blank row afterwards shows that the drop cleared it, and
  // measures the fall by the console's own clock.
  auto dropTime = [&](int column) {
    run.console().locate(24, 14);
    run.console().print("Din tur ...", false);
    zudor.chosenColumn = column;
    const double start = run.console().now();
    zudor.dropPiece();
    return run.console().now() - start;
  };
  const double sevenRows = dropTime(2);
  EXPECT_EQ(run.row(24).find_first_not_of(' '), std::string::npos);
  const double fourRows = dropTime(4);
  const double oneRow = dropTime(6);
  EXPECT_GT(oneRow, 0.0);
  // Both differences are three rows of falling, 7 - 4 and 4 - 1, so they are equal when each row
  // takes the same time. Whatever a drop costs besides the fall cancels out.
  EXPECT_NEAR(sevenRows - fourRows, fourRows - oneRow, 1e-9);
  EXPECT_GT(sevenRows - fourRows, 0.0);
  EXPECT_EQ(pieceShown(run.screen(), 8, 2), 1);
  // The falling piece must leave no trace on the rows it passed.
  for (int row = 2; row < 8; ++row) EXPECT_EQ(pieceShown(run.screen(), row, 2), 0) << row;
  EXPECT_EQ(zudor.landingCell, zudor::cellIndex(2, 6));
  // Drops are counted, not the nine pieces landed directly in the model.
  EXPECT_EQ(zudor.moveCount, 3);
}

TEST_F(ZudorScreens, FarewellLeavesGoodByeOnABlueTextScreen) {
  try {
    // The farewell leaves by throwing the name of the next program; catching it here keeps the
    // screen as it was left.
    zudor.farewell();
  } catch (const console::ProgramChain& chain) {
    EXPECT_EQ(chain.name, "KAVALUNA");
  }
  const console::Screen& screen = run.screen();
  EXPECT_EQ(screen.mode, console::ScreenMode::Text);
  EXPECT_EQ(screen.columns, 80);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.border, 1);
  EXPECT_EQ(run.row(1).substr(0, 10), "Good Bye !");
  EXPECT_EQ(screen.cell(1, 1).attr, console::makeAttr(15, 1));
  // The last cell of the 80 by 25 screen has the same white on blue as the first, so the colour
  // reaches beyond the text.
  EXPECT_EQ(screen.cell(25, 80).attr, console::makeAttr(15, 1));
}

}  // namespace
