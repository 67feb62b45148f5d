// A move on the board: the human's choice of a column with the marker, the
// piece falling row by row, and the test for four in a line.
#include <string>

#include "console/control_codes.h"
#include "console/keyboard.h"
#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

// How long a falling piece shows in each row on its way down.
// Departure: [counted-pauses] the fall's idle count is console time, so the fall shows at the same speed on any machine
constexpr double kFallPauseSeconds = 0.04;

constexpr int kEnterCode = console::control::kCarriageReturn;
constexpr int kLeftCode = console::keycode::kLeft;    // the left arrow, or the letter K
constexpr int kRightCode = console::keycode::kRight;  // the right arrow, or the letter M
constexpr int kMiddleColumn = 5;

constexpr int kTurnClearColumn = 9;
constexpr int kTurnClearWidth = 24;

// The code of a polled key: an extended key's second character, otherwise
// its only one; 0 when no key waits.
int keyCode(const std::string& key) {
  if (key.empty()) return 0;
  return static_cast<unsigned char>(key.size() == 2 ? key[1] : key[0]);
}

}  // namespace

void Zudor::readHumanColumn() {
  int column = kMiddleColumn;
  int code = 0;
  while (code != kEnterCode) {
    toggleColumnMarker(column);
    describeField(column);
    code = 0;
    while (code != kEnterCode && code != kLeftCode && code != kRightCode) code = keyCode(con.inkey());
    toggleColumnMarker(column);
    int candidate = column;
    if (code == kLeftCode) candidate = column - 1;
    if (code == kRightCode) candidate = column + 1;
    if (candidate >= kFirstColumn && candidate <= kLastColumn) {
      column = candidate;
    } else {
      con.playMusic(kErrorTune);
    }
    if (code == kEnterCode && board.at(cellIndex(kTopRow, column)) != kEmpty) {
      code = 0;
      con.playMusic(kErrorTune);
    }
  }
  chosenColumn = column;
}

void Zudor::dropPiece() {
  landingCell = board.columnTop(chosenColumn);
  for (int cell = cellIndex(kTopRow, chosenColumn); cell <= landingCell; cell += kGridWidth) {
    drawCell(rowOf(cell), chosenColumn, sideToMove);
    con.sleep(kFallPauseSeconds);
    if (cell != landingCell) drawCell(rowOf(cell), chosenColumn, kEmpty);
  }
  con.playMusic(kDropTune);
  board.land(chosenColumn, sideToMove);
  ++moveCount;
  describeField(0);
  con.locate(kTurnRow, kTurnClearColumn);
  con.print(std::string(kTurnClearWidth, ' '), false);
}

void Zudor::checkFour() {
  if (board.makesFour(landingCell, sideToMove)) {
    matchState = MatchState::Over;
    matchWinner = sideToMove;
  }
}

}  // namespace zudor
