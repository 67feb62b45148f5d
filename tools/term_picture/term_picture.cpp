// Turns what a terminal was sent (a `script` log, or tmux's capture-pane -e)
// into a PNG of the terminal's screen, for people to look at.
// Usage: term_picture IN OUT.png COLUMNS ROWS [CELL_WIDTH CELL_HEIGHT] [--lines]
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/term_picture/replay_terminal.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: term_picture IN OUT.png COLUMNS ROWS [CELL_WIDTH CELL_HEIGHT] [--lines]\n";
    return 2;
  }
  const bool lines = std::strcmp(argv[argc - 1], "--lines") == 0;
  const int numeric = argc - (lines ? 1 : 0);
  const int cellWidth = numeric >= 7 ? std::atoi(argv[5]) : 8;
  const int cellHeight = numeric >= 7 ? std::atoi(argv[6]) : 16;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "term_picture: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  replay::ReplayTerminal terminal(std::atoi(argv[3]), std::atoi(argv[4]), cellWidth, cellHeight);
  terminal.feed(bytes.str(), lines);
  render::writePng(terminal.picture(), argv[2]);
  std::cout << argv[2] << ": " << terminal.sixelImages() << " sixel images, " << terminal.otherImages()
            << " other images\n";
  return 0;
}
