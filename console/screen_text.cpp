/*
 * Gathers the character codes of each row, as wide as the screen's present mode, and turns them
 * into UTF-8 lines.
 */
#include "console/screen_text.h"

#include "console/cp437.h"

namespace console {

// Rows count from 1; a 40-column screen leaves out the row's other 40 cells.
std::string rowText(const Screen& screen, int row) {
  std::string codes;
  for (int column = 1; column <= screen.columns; ++column)
    codes.push_back(static_cast<char>(screen.cell(row, column).code));
  return toUtf8(codes);
}

std::string screenText(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = rowText(screen, row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace console
