// The computer's one-move look at the board: how good a landing cell is for
// a side, counted line by line.
#pragma once

#include "programs/zudor/board.h"

namespace zudor {

// The rating of the empty cell `cell` as a landing place for `side` (1 or 2):
// -side, plus per line 1000 when a piece there makes four or more, plus
// 3^count when the run through the cell is open (empty) at both ends.
int evaluateCell(const Board& board, int cell, int side);

}  // namespace zudor
