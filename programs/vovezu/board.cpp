// The board of one game: the player's move entry, the scan of the lines after
// it, and the turns until someone wins or the game is drawn.
#include <cmath>

#include "programs/vovezu/vovezu.h"

namespace vovezu {
namespace {

constexpr int kMessageRow = 23;
constexpr int kPromptColumn = 3;
const std::string kMovePrompt = "Ditt drag [Rad+kolumn+Bricka] ";
const std::string kCellTaken = "Rutan är upptagen !"_cp;
constexpr int kWrongKeyHz = 223;
constexpr double kWrongKeyTicks = 4;
constexpr int kTakenTones = 5;
constexpr double kTakenToneTicks = 0.6;
// The computer must have moved this often before the lines are scanned at
// the levels that wait for it.
constexpr int kMovesBeforeScan = 3;

}  // namespace

void Vovezu::startGame() {
  cells.fill(kEmpty);
  lineSums.fill(0);
  cellWeights.fill(0);
  computerMoves = 0;
}

void Vovezu::clearMessageRow() {
  con.locate(kMessageRow, 1, false);
  con.print(std::string(38, ' '), false);
}

int Vovezu::readPlayerMove() {
  for (;;) {
    con.locate(kMessageRow, kPromptColumn, false);
    con.print(kMovePrompt, false);
    const int entryColumn = con.cursorColumn();
    con.print("...", false);
    con.locate(kMessageRow, entryColumn);
    std::string entry;
    while (entry.size() < 3) {
      const char key = con.waitChar();
      if (key == '\b' || key == '\0') {
        // An extended key's second code comes next and is judged as a key of its own.
        if (entry.empty()) continue;
        con.locate(kMessageRow, entryColumn);
        con.print(std::string(entry.size(), ' '), false);
        entry.pop_back();
        con.locate(kMessageRow, entryColumn);
        con.print("...", false);
        con.locate(kMessageRow, entryColumn);
        con.print(entry, false);
        continue;
      }
      if (key < '1' || key > '4') {
        con.tone(kWrongKeyHz, kWrongKeyTicks);
        continue;
      }
      entry.push_back(key);
      con.print(std::string(1, key), false);
    }
    const int cell = cellOf(entry[0] - '0', entry[1] - '0', entry[2] - '0');
    if (cells[cell] == kEmpty) return cell;

    clearMessageRow();
    con.locate(kMessageRow, 1, false);
    con.beep();
    con.print(kCellTaken);
    for (int i = 1; i <= kTakenTones; ++i)
      con.tone(static_cast<int>(std::lround(243 + std::sqrt(100.0 * i))), kTakenToneTicks);
    clearMessageRow();
  }
}

void Vovezu::scanLines() {
  const LevelRules& level = rules();
  scanResult = ScanResult::Nothing;
  if (level.scanWaitsForComputer && computerMoves < kMovesBeforeScan) return;
  for (int line = 1; line <= level.scannedLines; ++line) {
    // Once the player holds a whole line nothing else matters.
    if (scanResult == ScanResult::PlayerLine) continue;
    int sum = 0;
    for (const int cell : winningLine(line)) sum += cells[cell];
    lineSums[line] = sum;
    if (sum == 4 * kCross) {
      winLine = line;
      scanResult = ScanResult::PlayerLine;
      continue;
    }
    if (sum == 3 * kCross) playerThreeLine = line;
    if (sum == 3 * kNought) {
      winLine = line;
      scanResult = ScanResult::ComputerThree;
    }
  }
}

bool Vovezu::boardFull() const {
  for (int cell = 1; cell <= kCellCount; ++cell)
    if (cells[cell] == kEmpty) return false;
  return true;
}

bool Vovezu::drawAfterComputerMove() const {
  // The move count alone never ends a game at levels 2 and 3: the cube is
  // full after the computer's 32nd move, and a full cube leaves the player
  // nothing to enter, so it ends the game as a draw.
  // Departure: [vovezu-full-cube] a cube full after the computer's move is a draw, where the player would be asked for
  // a move for ever
  return computerMoves == rules().drawAfterComputerMoves || boardFull();
}

Ending Vovezu::playTurns() {
  for (;;) {
    const int cell = readPlayerMove();
    cells[cell] = kCross;
    drawMark(cell, MarkKind::Cross);
    clearMessageRow();
    thinkingPause();
    playerThreeLine = 0;
    winLine = 0;
    scanLines();
    if (scanResult == ScanResult::PlayerLine) return Ending::PlayerWon;
    if (scanResult == ScanResult::ComputerThree) {
      completeComputerLine(winLine);
      return Ending::ComputerWon;
    }
    if (!chooseComputerMove()) return Ending::Draw;
    ++computerMoves;
    if (drawAfterComputerMove()) return Ending::Draw;
  }
}

}  // namespace vovezu
