// The program as a whole: start-up and title, the match loop with its turn
// texts and result, the end tune, and the farewell back to the menu.
#include <cmath>
#include <string>

#include "console/cp437.h"
#include "frame/launch_guard.h"
#include "programs/program_makers.h"
#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

constexpr PlacedText kTitle[] = {
    {1, 13, "The VANT presents"},
    {2, 7, "Gamespackage 1989"},
    {12, 12, "Zemvarda"},
};

constexpr PlacedText kAnotherMatch = {25, 12, "En match till [J/N] ?"};
constexpr PlacedText kGoodBye = {1, 1, "Good Bye !"};

constexpr const char* kComputerTurn = "Min tur ...";
constexpr const char* kHumanTurn = "Din tur ...";
constexpr const char* kPlayerTurnLead = "Din tur, ";
constexpr const char* kDraw = "Oavgjort !";
constexpr const char* kComputerWon = "Jag vann !";
constexpr const char* kHumanWon = "Du  vann !";
constexpr const char* kPlayerWonLead = "Du vann, ";

constexpr double kTurnCentre = 21.0;
constexpr int kResultRow = 2;
constexpr double kResultCentre = 20.0;

// The end tune: set-up, then two phrases built from A and B.
constexpr const char* kEndTuneSetup[] = {"MB", "O2 T96 L16"};
constexpr const char* kEndTuneA = "G P12 AG P12 AB P12 > DE P12 D";
constexpr const char* kEndTuneB = "G P12 F+A P12 GF+ P12 AG P12 E";
// Each tail ends one octave below where it began, undoing the single > in the first half, so both
// phrases start from the same octave.
constexpr const char* kEndTuneTails[] = {" D P12 DE P12 DG P12 ED P12 < BA2 P12", " D P12 DG P12 < GA8 > D6 < G4."};

}  // namespace

void placeText(console::Console& con, const PlacedText& placed) {
  con.locate(placed.row, placed.column);
  con.print(console::toCp437(placed.text), false);
}

// Rounds to the nearest column, halves upward: 11 characters around 21 give 21 - 5.5 + 0.5 = 16.
// The length must be that of the converted text, where each character takes one byte.
int centredColumn(double centre, std::size_t length) {
  return static_cast<int>(std::floor(centre - static_cast<double>(length) / 2.0 + 0.5));
}

// The loop has no exit of its own; leaving the program relies on farewell() chaining to the menu.
void Zudor::run() {
  frame::startCheck(con, shared);
  startUp();
  for (;;) {
    playMatch();
    placeText(con, kAnotherMatch);
    if (askYesNo() == 'N') farewell();
  }
}

void Zudor::startUp() {
  con.setGraphicsMode();
  con.graphicsColor(1, 1);
  con.cls();
  capitals.requireCapitals(con, capitalsShown);
  showTitle();
  // The images are drawn on the screen and captured from it, so this needs graphics mode and has
  // to be done before the first drawBoard().
  buildImages();
  // Seeds the draws that settle ties in chooseComputerColumn().
  con.randomizeFromClock();
}

void Zudor::showTitle() {
  // The capitals request may still stand on the bottom rows: the title is
  // laid out for a cleared screen.
  con.cls();
  for (const PlacedText& line : kTitle) placeText(con, line);
}

void Zudor::playMatch() {
  chooseOpponent();
  if (opponentKind == Opponent::Computer) {
    askStartingSide();
  } else {
    askNames();
  }
  con.cls();
  board.reset();
  if (opponentKind == Opponent::Computer) {
    turnMessages[kPyramid] = console::toCp437(kComputerTurn);
    turnMessages[kSphinx] = console::toCp437(kHumanTurn);
    // The computer is always side 1, so the answer about who starts changes only the first side to
    // move, not the pieces.
    sideToMove = firstPlayer;
  } else {
    for (const int side : {kPyramid, kSphinx})
      turnMessages[side] = console::toCp437(kPlayerTurnLead) + playerNames[side] + ".";
    sideToMove = kPyramid;
  }
  matchState = MatchState::On;
  moveCount = 0;
  matchWinner = 0;
  drawBoard();
  describeField(0);
  // The 49th piece fills the field. If it also makes four, matchWinner is set before the loop
  // ends, so the result is a win and not a draw.
  while (matchState == MatchState::On && moveCount != kFieldCells) {
    showTurnText();
    if (opponentKind == Opponent::Computer && sideToMove == kPyramid) {
      chooseComputerColumn();
    } else {
      readHumanColumn();
    }
    dropPiece();
    // Relies on the landing cell left by dropPiece() and on sideToMove still naming the side that
    // dropped, so the switch of sides has to come last.
    checkFour();
    // Swaps the sides: 3 - 1 = 2 and 3 - 2 = 1.
    sideToMove = 3 - sideToMove;
  }
  showResult();
  playEndTune();
}

void Zudor::showTurnText() {
  const std::string& text = turnMessages[sideToMove];
  // The longest text, with a 12-character name, has 22 characters and covers columns 10 to 31.
  // That stays inside columns 9 to 32, which dropPiece() blanks after each move; longer names
  // would leave remains behind.
  con.locate(kTurnRow, centredColumn(kTurnCentre, text.size()));
  con.print(text, false);
}

void Zudor::showResult() {
  std::string result = console::toCp437(kDraw);
  // Zero stands for no winner, which playMatch() sets at the start and only checkFour() changes.
  if (matchWinner != 0) {
    if (opponentKind == Opponent::Computer) {
      result = console::toCp437(matchWinner == kPyramid ? kComputerWon : kHumanWon);
    } else {
      result = console::toCp437(kPlayerWonLead) + playerNames[matchWinner] + " !";
    }
  }
  con.locate(kResultRow, centredColumn(kResultCentre, result.size()));
  con.print(result, false);
}

void Zudor::playEndTune() {
  for (const char* part : kEndTuneSetup) con.playMusic(part);
  const std::string phrase = std::string(kEndTuneA) + kEndTuneB;
  for (const char* tail : kEndTuneTails) con.playMusic(phrase + tail);
  // MB makes the music play in the background, so this waits for the queue to empty before run()
  // puts up the next question.
  while (con.queuedNotes() > 0) {
  }
}

void Zudor::farewell() {
  con.setTextMode(80);
  con.showCursor(false);
  con.color(15, 1, 1);
  con.cls();
  placeText(con, kGoodBye);
  con.chain("KAVALUNA");
}

}  // namespace zudor

namespace programs {

std::unique_ptr<frame::Program> makeZudor(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<zudor::Zudor>(con, block);
}

}  // namespace programs
