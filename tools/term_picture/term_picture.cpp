// Turns what a terminal was sent (a `script` log, or tmux's capture-pane -e)
// into a PNG of the terminal's screen for people to look at, or prints what
// stands in some of its cells.
// Usage: term_picture IN OUT.png COLUMNS ROWS [CELL_WIDTH CELL_HEIGHT] [--lines]
//        term_picture --cells IN COLUMNS ROWS ROW COLUMN COUNT   (capture-pane lines, 0-based cells)
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/term_picture/replay_terminal.h"

namespace {

bool readAll(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "term_picture: cannot read " << path << "\n";
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bytes;
  if (argc == 8 && std::strcmp(argv[1], "--cells") == 0) {
    if (!readAll(argv[2], bytes)) return 1;
    replay::ReplayTerminal terminal(std::atoi(argv[3]), std::atoi(argv[4]), 1, 1);
    terminal.feed(bytes, true);
    for (int k = 0; k < std::atoi(argv[7]); ++k)
      std::cout << (k ? " | " : "") << terminal.cellText(std::atoi(argv[5]), std::atoi(argv[6]) + k);
    std::cout << "\n";
    return 0;
  }
  if (argc < 5) {
    std::cerr << "usage: term_picture IN OUT.png COLUMNS ROWS [CELL_WIDTH CELL_HEIGHT] [--lines]\n"
                 "       term_picture --cells IN COLUMNS ROWS ROW COLUMN COUNT\n";
    return 2;
  }
  const bool lines = std::strcmp(argv[argc - 1], "--lines") == 0;
  const int numeric = argc - (lines ? 1 : 0);
  const int cellWidth = numeric >= 7 ? std::atoi(argv[5]) : 8;
  const int cellHeight = numeric >= 7 ? std::atoi(argv[6]) : 16;
  if (!readAll(argv[1], bytes)) return 1;
  replay::ReplayTerminal terminal(std::atoi(argv[3]), std::atoi(argv[4]), cellWidth, cellHeight);
  terminal.feed(bytes, lines);
  render::writePng(terminal.picture(), argv[2]);
  std::cout << argv[2] << ": " << terminal.sixelImages() << " sixel images, " << terminal.otherImages()
            << " other images\n";
  return 0;
}
