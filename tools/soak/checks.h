// What must hold in each program whenever it waits, whatever was typed: each
// check gives "" when all is well, otherwise what is wrong. The checks read
// plain views of the state, so that tests can hand them broken ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "frame/program.h"
#include "programs/eight/cards.h"
#include "programs/towers/towers.h"
#include "programs/zudor/board.h"

namespace soak {

// EIGHT: the hands, the pile not yet taken, the table card and the played
// cards beneath it are the 52 cards, each once.
std::string checkDeck(const std::vector<eight::Card>& cards);

// ZUDOR: the border cells hold -9, the field cells 0, 1 or 2; each column's
// top is its lowest empty cell with pieces only below it; the pieces are the
// moves made, the two sides at most one apart.
struct GridView {
  std::array<std::int16_t, zudor::kGridCells> cells{};
  std::array<int, zudor::kLastColumn + 1> columnTop{};
  int moveCount = 0;
};
GridView emptyGrid();
std::string checkGrid(const GridView& grid);

// VOVEZU: cells 1-64 hold 0, 1 or 5; the player has made as many moves as the
// computer or one more; the noughts are the computer's counted moves, or one
// more (the move that completes its line is not counted).
std::string checkCube(const std::array<int, 65>& cells, int computerMoves);

// TOWERS: every disc on one peg, the pegs stacked from the floor row up with
// smaller discs on larger ones, the free rows just above them, and a finished
// count of moves only with the tower moved.
struct TowerView {
  int discs = 0;
  std::array<int, towers::kMaxDiscs + 1> row{};
  std::array<int, towers::kMaxDiscs + 1> column{};
  std::array<int, 4> freeRow{};
  int moves = 0;
};
std::string checkTowers(const TowerView& view);

// SKORVATE: the lander's centre inside the walls.
std::string checkLander(float x, float y);

// The screen the console keeps: cursor on it, a column count of its mode.
std::string checkScreen(const console::Screen& screen);

// The checks of whichever program this is (none for the menu and the rules viewer).
std::string checkProgram(const frame::Program& program);

}  // namespace soak
