// A VOVEZU game object on a headless console, for tests that set up a board
// and call the game's operations directly.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "programs/vovezu/vovezu.h"
#include "tests/harness.h"

namespace vovezu_testing {

class GameOnBoard {
 public:
  explicit GameOnBoard(int level, std::string keys = "", double timeOfDay = 12 * 3600.0)
      : run(setupFor(std::move(keys), timeOfDay)),
        block(testing_harness::throughMenu(static_cast<std::int16_t>(level))),
        game(run.console(), block) {
    run.console().setGraphicsMode();
    game.startGame();
  }

  // Crosses and noughts on an otherwise empty board, with the computer's
  // move count after that many noughts.
  void place(std::initializer_list<int> crosses, std::initializer_list<int> noughts) {
    game.startGame();
    for (const int cell : crosses) game.cells[cell] = vovezu::kCross;
    for (const int cell : noughts) game.cells[cell] = vovezu::kNought;
    game.computerMoves = static_cast<int>(noughts.size());
  }

  // The scan as a turn makes it.
  void scan() {
    game.playerThreeLine = 0;
    game.winLine = 0;
    game.scanLines();
  }

  static testing_harness::RunSetup setupFor(std::string keys, double timeOfDay) {
    testing_harness::RunSetup setup;
    setup.keys = std::move(keys);
    setup.timeOfDay = timeOfDay;
    return setup;
  }

  testing_harness::ScriptedRun run;
  frame::SharedBlock block;
  vovezu::Vovezu game;
};

// A full cube in which no line of four is all crosses or all noughts: 32
// crosses (listed) and 32 noughts (the rest).
inline constexpr std::array<int, 32> kDrawnCubeCrosses = {{3,  4,  5,  11, 12, 13, 14, 15, 18, 19, 21,
                                                           23, 26, 28, 31, 32, 33, 39, 41, 43, 44, 45,
                                                           46, 49, 50, 51, 53, 54, 56, 59, 61, 62}};

}  // namespace vovezu_testing
