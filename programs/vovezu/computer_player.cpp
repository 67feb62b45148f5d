// The computer's answer to each move: it thinks aloud for a while, completes
// a three of its own, blocks a three of the player's, or weighs the open
// lines; in the opening and when nothing weighs it plays at random.
#include "programs/vovezu/vovezu.h"

namespace vovezu {
namespace {

const std::string kThinking = " hmmmmmmm...............";
constexpr double kThinkingSeconds = 3.5;

// What a line adds to each of its empty cells, by its sum; -1: the line is
// dead (crosses and noughts mixed). A three never gets here: the computer
// completes its own and blocks the player's first.
int lineWeight(int sum) {
  switch (sum) {
    case 0: return 0;
    case 1 * kCross: return 1;
    case 2 * kCross: return 4;  // the player's pair outweighs the computer's own
    case 1 * kNought: return 1;
    case 2 * kNought: return 2;
    default: return -1;
  }
}

}  // namespace

void Vovezu::waitSeconds(double seconds) {
  // A busy wait on the time of day; the clock starts again from 0 at
  // midnight, so the time is summed step by step across the change of day.
  double previous = con.timer();
  double elapsed = 0.0;
  while (elapsed < seconds) {
    const double now = con.timer();
    double step = now - previous;
    // Departure: [vovezu-midnight] the wait sums its steps across midnight instead of waiting for ever
    if (step < 0.0) step += console::Console::kSecondsPerDay;
    elapsed += step;
    previous = now;
  }
}

void Vovezu::thinkingPause() {
  con.locate(23, 1, false);
  con.print(kThinking);
  waitSeconds(kThinkingSeconds);
}

void Vovezu::placeComputerMark(int cell) {
  cells[cell] = kNought;
  drawMark(cell, MarkKind::Nought);
  clearMessageRow();
}

void Vovezu::completeComputerLine(int line) {
  for (const int cell : winningLine(line)) {
    if (cells[cell] == kEmpty) {
      placeComputerMark(cell);
      return;
    }
  }
}

int Vovezu::pickComputerCell() {
  const LevelRules& level = rules();
  const bool atRandom = level.randomMove(computerMoves);
  if (!atRandom) {
    if (playerThreeLine != 0) {
      for (const int cell : winningLine(playerThreeLine))
        if (cells[cell] == kEmpty) return cell;
    }
    cellWeights.fill(0);
    bool openLine = false;
    for (int line = 1; line <= level.weighLast; line += level.weighStep) {
      const int weight = lineWeight(lineSums[line]);
      if (weight < 0) continue;
      openLine = true;
      for (const int cell : winningLine(line))
        if (cells[cell] == kEmpty) cellWeights[cell] += weight;
    }
    if (!openLine && level.drawWhenNoOpenLine) return 0;
    int best = 1;
    for (int cell = 2; cell <= kCellCount; ++cell)
      if (cellWeights[cell] > cellWeights[best]) best = cell;
    if (cellWeights[best] > 0) return best;
  }
  // The player moves first, so an empty cell is always left here.
  for (;;) {
    const int cell = static_cast<int>(100.0f * con.rnd());
    if (cell >= 1 && cell <= kCellCount && cells[cell] == kEmpty) return cell;
  }
}

bool Vovezu::chooseComputerMove() {
  const int cell = pickComputerCell();
  if (cell == 0) return false;
  placeComputerMark(cell);
  return true;
}

}  // namespace vovezu
