// The boards in words: what the picture of the cube shows, a line for each
// row that holds a mark and one for each empty board, numbered as the player
// enters a move (row, column, board).
#include "programs/vovezu/vovezu.h"

namespace vovezu {

void Vovezu::describeBoards() {
  std::vector<std::string> lines;
  for (int board = 1; board <= 4; ++board) {
    bool empty = true;
    for (int row = 1; row <= 4; ++row) {
      std::string line = "Bräde " + std::to_string(board) + " rad " + std::to_string(row) + ":";
      bool marked = false;
      for (int column = 1; column <= 4; ++column) {
        const int mark = cells[static_cast<std::size_t>(cellOf(row, column, board))];
        line += column == 1 ? " " : ", ";
        line += mark == kCross ? "X" : mark == kNought ? "O" : "tom";
        marked = marked || mark != kEmpty;
      }
      if (marked) lines.push_back(console::toCp437(line));
      empty = empty && !marked;
    }
    if (empty) lines.push_back(console::toCp437("Bräde " + std::to_string(board) + ": tomt"));
  }
  con.describe(std::move(lines));
}

}  // namespace vovezu
