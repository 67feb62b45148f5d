/*
 * Compares two frames cell by cell and writes cursor moves, colours and glyphs for the cells that
 * differ. Nothing is kept between calls: the caller hands in the previous frame, which has to
 * match what the terminal shows, or stale cells stay. Within a call the cursor's place and the
 * last colours are tracked, so moves and colour changes that would have no effect are left out.
 */
#include "frontends/terminal/painter.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "console/screen.h"

namespace terminal {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI
// order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

void appendColour(std::string& out, int colour, bool background, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    const std::uint32_t rgb = console::kPcColours[colour & 15];
    out += background ? "48;2;" : "38;2;";
    out += std::to_string((rgb >> 16) & 255) + ";" + std::to_string((rgb >> 8) & 255) + ";" + std::to_string(rgb & 255);
    return;
  }
  // Colours 8 to 15 use the bright ranges. Colour 12 as text gives 90 + 1 = 91, and colour 1 as
  // background gives 40 + 4 = 44.
  const int base = (colour & 8) ? (background ? 100 : 90) : (background ? 40 : 30);
  out += std::to_string(base + kAnsiOrder[colour & 7]);
}

// Rows and columns count from 0 here and from 1 in the terminal.
void moveTo(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

ColourMode colourModeFromEnvironment() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::TrueColour;
  return ColourMode::Ansi16;
}

std::string paintFrame(const TermFrame* previous, const TermFrame& next, ColourMode mode) {
  std::string out;
  const bool whole = previous == nullptr || previous->width != next.width || previous->height != next.height;
  out += "\x1b[?25l";  // no cursor flicker while cells change
  if (whole) out += "\x1b[0m\x1b[2J";
  // Place and colours start as unknown, so the first cell painted sends both whatever the terminal
  // was left with.
  int lastFg = -1;
  int lastBg = -1;
  int cursorRow = -1;
  int cursorColumn = -1;
  for (int row = 0; row < next.height; ++row) {
    for (int column = 0; column < next.width; ++column) {
      const TermCell& cell = next.at(row, column);
      if (cell.glyph.empty()) continue;  // a picture shows there
      if (!whole && previous->at(row, column) == cell) continue;
      // Writing a glyph moves the cursor one column on, so a run of changed neighbours needs a
      // single move. After a row's last cell the tracked column equals the width, which matches no
      // cell, so the next row gets its own move.
      if (row != cursorRow || column != cursorColumn) moveTo(out, row, column);
      if (cell.fg != lastFg || cell.bg != lastBg) {
        out += "\x1b[";
        appendColour(out, cell.fg, false, mode);
        out += ";";
        appendColour(out, cell.bg, true, mode);
        out += "m";
        lastFg = cell.fg;
        lastBg = cell.bg;
      }
      out += cell.glyph;
      cursorRow = row;
      cursorColumn = column + 1;
    }
  }
  // Nothing changed: nothing to say (a program waiting for a key costs no bytes).
  if (!whole && cursorRow < 0 && previous->cursorRow == next.cursorRow && previous->cursorColumn == next.cursorColumn)
    return {};
  // A negative position means no cursor: it then stays hidden, as the start of the output left it.
  if (next.cursorRow >= 0 && next.cursorColumn >= 0) {
    moveTo(out, next.cursorRow, next.cursorColumn);
    out += "\x1b[?25h";
  }
  return out;
}

}  // namespace terminal
