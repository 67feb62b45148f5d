/*
 * Copies the console's rows out as text, trims each, then narrows a range from both ends, so blank
 * rows between written ones stay.
 */
#include "frontends/terminal/last_screen.h"

#include <vector>

#include "console/screen_text.h"

namespace terminal {

std::string lastScreenText(const console::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text = console::rowText(screen, row);
    // In a blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(std::move(text));
  }
  std::size_t first = 0;
  while (first < rows.size() && rows[first].empty()) ++first;
  std::size_t last = rows.size();
  while (last > first && rows[last - 1].empty()) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) out += rows[i] + "\n";
  return out;
}

}  // namespace terminal
