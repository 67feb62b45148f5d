// VOVEZU: noughts and crosses on a 4x4x4 cube, shown as four stacked boards,
// one player (crosses) against the computer "Commodore" (noughts) at three
// levels. The level is the menu choice the program was started with.
#pragma once

#include <array>
#include <string>

#include "frame/program.h"

namespace vovezu {

inline constexpr int kCellCount = 64;
inline constexpr int kLineCount = 76;

// Values of a cell; with these two the sum over a line tells its state.
inline constexpr int kEmpty = 0;
inline constexpr int kCross = 1;
inline constexpr int kNought = 5;

using Line = std::array<int, 4>;

// The 76 lines of four, numbered from 1 (index 0 is line 1). Their order
// decides which find counts in a scan and which lines a level weighs.
const std::array<Line, kLineCount>& winningLines();
const Line& winningLine(int line);

struct Coordinates {
  int row = 1;
  int column = 1;
  int board = 1;
  bool operator==(const Coordinates&) const = default;
};

// Cell 1-64 of (row, column, board), each 1-4, and back.
int cellOf(int row, int column, int board);
Coordinates coordinatesOf(int cell);

// What the level decides.
struct LevelRules {
  int scannedLines = 76;                    // the scan looks at lines 1..scannedLines
  bool scanWaitsForComputer = true;         // no scan while the computer has made fewer than 3 moves
  int drawAfterComputerMoves = 33;          // the count of ordinary computer moves that ends a game
  std::array<int, 2> randomMoveAt{-1, -1};  // move counts at which the computer plays at random
  int weighStep = 1;                        // lines weighed: 1, 1 + step, ... up to weighLast
  int weighLast = 76;
  bool drawWhenNoOpenLine = true;

  bool randomMove(int computerMoves) const {
    return computerMoves == randomMoveAt[0] || computerMoves == randomMoveAt[1];
  }
};
const LevelRules& rulesFor(int level);

enum class MarkKind { Nought = 0, Cross = 1, WinningRing = 2 };
enum class ScanResult { Nothing = 0, PlayerLine = 1, ComputerThree = 2 };
enum class Ending { PlayerWon, ComputerWon, Draw };

class Vovezu final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // ---- The board and the turns ----
  int gameLevel() const { return shared.menuChoice; }
  const LevelRules& rules() const { return rulesFor(gameLevel()); }
  void startGame();
  int readPlayerMove();
  void scanLines();
  void clearMessageRow();
  // The turns of one game until it ends.
  Ending playTurns();
  // After an ordinary computer move: does the game end as a draw?
  bool drawAfterComputerMove() const;
  bool boardFull() const;

  // ---- The computer player ----
  void thinkingPause();
  void waitSeconds(double seconds);
  void completeComputerLine(int line);
  // The cell for the ordinary move, 0 when the computer declares a draw.
  int pickComputerCell();
  // Places the ordinary move; false when the game ends as a draw instead.
  bool chooseComputerMove();
  void placeComputerMark(int cell);

  // ---- Screens ----
  void title();
  // The still picture of the title: logo, its fills, the name and a board.
  void titlePicture();
  void welcomeScreen();
  void gameScreen();
  void drawBoardAt(int top, bool painted);
  void drawMark(int cell, MarkKind kind);
  // The four boards in words, row by row, for a screen reader.
  void describeBoards();
  void markWinningLine();
  // The ending's text (with the ringed line after a win), its count and pause.
  void announceEnding(Ending ending);
  void showTally();
  bool askPlayAgain();
  void farewell();

  // The program-wide state (1-based like the cell and line numbers; index 0
  // is unused).
  std::array<int, kCellCount + 1> cells{};
  std::array<int, kLineCount + 1> lineSums{};
  std::array<int, kCellCount + 1> cellWeights{};
  int computerMoves = 0;
  ScanResult scanResult = ScanResult::Nothing;
  int winLine = 0;
  int playerThreeLine = 0;
  int playerWins = 0;
  int computerWins = 0;
  int draws = 0;
  std::string playerName;
  bool titleShown = false;
  bool introductionDone = false;

 private:
  void playGame();
  void askVariant();
};

}  // namespace vovezu
