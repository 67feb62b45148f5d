// TOWERS: the towers puzzle that solves itself for 1 to 13 discs, showing
// every move while a counter runs, then the moves and seconds taken.
#pragma once

#include <array>
#include <string>

#include "frame/program.h"

namespace towers {

inline constexpr int kMinDiscs = 1;
inline constexpr int kMaxDiscs = 13;

class Towers final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // Reads a number input field of at most two digits at the cursor.
  std::string numberInputField();
  // One game: question, solving and the final choice; true for a new game.
  bool playGame();

  // The position as it stands, for checks made while the program waits.
  int discsInPlay() const { return discCount; }
  const std::array<int, kMaxDiscs + 1>& discRows() const { return discRow; }
  const std::array<int, kMaxDiscs + 1>& discColumns() const { return discColumn; }
  const std::array<int, 4>& pegFreeRows() const { return pegFreeRow; }
  int movesMade() const { return moves; }

 private:
  int askDiscCount();
  void buildDiscImages();
  void drawStartPosition();
  void moveEngine();
  void moveDisc(int disc, int fromPeg, int toPeg);
  void showResult();
  int discColour(int disc) const { return disc % 14 + 1; }

  int discCount = 0;  // N
  std::array<std::string, kMaxDiscs + 1> discImage{};
  std::array<int, kMaxDiscs + 1> discRow{};
  std::array<int, kMaxDiscs + 1> discColumn{};
  std::array<int, 4> pegFreeRow{};
  // The move engine's levels, 1..N+1.
  int level = 0;
  std::array<int, kMaxDiscs + 2> levelCount{};
  std::array<int, kMaxDiscs + 2> levelFrom{};
  std::array<int, kMaxDiscs + 2> levelTo{};
  int moves = 0;
  double startTime = 0.0;
};

// Seconds from `start` to `stop` on the seconds-since-midnight clock,
// counted across the change of day.
double elapsedSeconds(double start, double stop);

}  // namespace towers
