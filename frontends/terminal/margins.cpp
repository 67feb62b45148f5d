/*
 * Puts a line of the front end's own into an already composed frame, and builds the sequence that
 * asks the terminal for another size.
 */
#include "frontends/terminal/margins.h"

#include <algorithm>

#include "console/cp437.h"

namespace terminal {

void writeBeneath(TermFrame& frame, const console::Screen& screen, const ScreenArea& area, const std::string& text,
                  bool overEmptyRow) {
  int row = area.top + area.height();
  const int lastShown = area.firstRow + area.rows;  // 1-based
  if (row >= frame.height && overEmptyRow && rowCarriesNothing(screen, lastShown))
    row = area.terminalRow(lastShown - 1);
  // With no row to spare and no empty one to borrow, row still lies past the frame and the text is
  // dropped.
  if (text.empty() || row >= frame.height) return;
  const std::string cp = console::toCp437(text);
  const int length = static_cast<int>(cp.size());
  // 30 characters in 80 columns start at column 25; a text wider than the frame starts at 0 and
  // loses its end.
  const int start = std::max(0, (frame.width - length) / 2);
  for (int i = 0; i < length && start + i < frame.width; ++i) {
    std::string glyph;
    console::appendUtf8(glyph, console::kCp437ToUnicode[static_cast<unsigned char>(cp[static_cast<std::size_t>(i)])]);
    frame.at(row, start + i) = TermCell{glyph, 7, 0};
  }
}

std::string resizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace terminal
