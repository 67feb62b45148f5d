// The field in words: whose move it is, the marker's column and each column's
// pieces from the bottom up, the columns numbered 1-7 from the left.
#include "console/cp437.h"
#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

const char* pieceWord(int piece) { return piece == kPyramid ? "pyramid" : "sfinx"; }

}  // namespace

void Zudor::describeField(int markerColumn) {
  std::vector<std::string> lines;
  std::string turn = pieceWord(sideToMove);
  turn[0] = static_cast<char>(turn[0] - 'a' + 'A');
  lines.push_back(turn + " vid draget");
  lines.push_back(markerColumn == 0 ? std::string("Ingen markör")
                                    : "Markör över kolumn " + std::to_string(markerColumn - kFirstColumn + 1));
  for (int column = kFirstColumn; column <= kLastColumn; ++column) {
    std::string line = "Kolumn " + std::to_string(column - kFirstColumn + 1) + ":";
    int pieces = 0;
    for (int row = kBottomRow; row >= kTopRow; --row) {
      const int piece = board.at(cellIndex(row, column));
      if (piece != kPyramid && piece != kSphinx) break;
      line += pieces++ == 0 ? " " : ", ";
      line += pieceWord(piece);
    }
    if (pieces == 0) line += " tom";
    if (pieces == kBottomRow - kTopRow + 1) line += ", full";
    lines.push_back(line);
  }
  for (std::string& line : lines) line = console::toCp437(line);
  con.describe(std::move(lines));
}

}  // namespace zudor
