/*
 * Lays the console screen out on a grid of terminal cells, without touching a terminal.
 * composeFrame fills the frame with the surround colour, then either writes a size note or takes a
 * ScreenArea from screenArea and hands it to one of three composers: text, graphics, or graphics
 * squeezed into fewer rows. That area is the one source of position and scale. Screen rows and
 * columns count from 1, those of the frame and the area from 0, so the composers convert between
 * them at each access.
 */
#include "frontends/terminal/frame_composer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/cp437.h"
#include "frontends/common/words.h"
#include "frontends/terminal/block_cells.h"

namespace terminal {
namespace {

std::string glyphOf(std::uint8_t code) {
  std::string out;
  console::appendUtf8(out, console::kCp437ToUnicode[code]);
  return out;
}

// What fills the second terminal column of a doubled cell: lines and blocks
// that reach the right edge go on, everything else is followed by a blank.
std::string rightHalfOf(std::uint8_t code) {
  // Only the horizontal stroke decides the group: ╨ (0xD0) has a double stem but goes on as ─,
  // while ╤ (0xD1) goes on as ═. │ and ┐ do not reach the right edge and fall to the blank.
  switch (code) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xC5:
    case 0xDA:
    case 0xC7:
    case 0xD0:
    case 0xD2:
    case 0xD3:
    case 0xD6:
    case 0xD7: return "─";
    case 0xC6:
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
    case 0xD1:
    case 0xD4:
    case 0xD5:
    case 0xD8: return "═";
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDF: return glyphOf(code);
    case 0xDD: return " ";
    default: return " ";
  }
}

std::string leftHalfOf(std::uint8_t code) {
  if (code == 0xDD) return "█";  // ▌ doubled: a full left cell
  if (code == 0xDE) return " ";  // ▐ doubled: a full right cell
  return glyphOf(code);
}

// Colour 0 is the background the screen sets for itself; colours 1 to 3 are entries 0 to 2 of the
// current palette, so colour 3 reads entry 2. The masks keep the indexes in range.
int graphicsPcColour(const console::Screen& screen, int colour) {
  if (colour == 0) return screen.graphicsBackground & 15;
  return console::kPaletteColours[screen.palette & 1][(colour - 1) & 3];
}

void composeText(const console::Screen& screen, TermFrame& frame, const ScreenArea& area, int scale,
                 render::BlinkPhase phase) {
  const int left = area.left;
  // `row` counts from 1 for screen.cell and terminalRow wants it from 0. With the first row left
  // out (firstRow 1, 24 rows) the loop runs from 2 to 25, and row 2 lands on area.top.
  for (int row = area.firstRow + 1; row <= area.firstRow + area.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column) {
      const console::Cell cell = screen.cell(row, column);
      TermCell out;
      out.bg = (cell.attr >> 4) & 7;
      out.fg = cell.attr & 15;
      // Attribute bit 7 is blink, not a bright background, hence the mask of 7 above. In the dark
      // phase the character stays in the cell but takes the background's colour.
      if ((cell.attr & 0x80) && !phase.blinkingTextVisible) out.fg = out.bg;
      const int x = left + (column - 1) * scale;
      const int y = area.terminalRow(row - 1);
      if (scale == 2) {
        out.glyph = leftHalfOf(cell.code);
        frame.at(y, x) = out;
        out.glyph = rightHalfOf(cell.code);
        // rightHalfOf gives a blank for 0xDE, whose ink is all in the right half, so the full
        // block is put in here.
        if (cell.code == 0xDE) out.glyph = "█";
        frame.at(y, x + 1) = out;
      } else {
        out.glyph = glyphOf(cell.code);
        frame.at(y, x) = out;
      }
    }
  }
  // Without this the frame keeps its -1 for a hidden cursor. On doubled text the cursor sits on
  // the left cell of the pair.
  if (screen.cursorVisible && area.showsRow(screen.cursorRow - 1)) {
    frame.cursorRow = area.terminalRow(screen.cursorRow - 1);
    frame.cursorColumn = left + (screen.cursorColumn - 1) * scale;
  }
}

// A character on the graphics screen, kept as text: the glyph (doubled where
// the screen is wider than 40 terminal columns) in the top row of the
// terminal cells the character covers, the rest blank in the background.
TermCell graphicsTextCell(const console::Screen& screen, std::uint8_t code, int part, int subRow, int scale) {
  TermCell out;
  out.fg = static_cast<std::uint8_t>(graphicsPcColour(screen, 3));
  out.bg = static_cast<std::uint8_t>(graphicsPcColour(screen, 0));
  // At four terminal columns to a character (160 x 50 and up) the glyph takes the first two
  // columns of the upper row; the other six cells keep TermCell's default space.
  if (subRow > 0 || part > 1) return out;
  out.glyph = scale == 1 ? glyphOf(code) : (part == 0 ? leftHalfOf(code) : rightHalfOf(code));
  return out;
}

// Visits each terminal cell of the area once and picks its content in order: text, the last row's
// blank, room for a picture, or a block drawn from the pixels.
void composeGraphics(const console::Screen& screen, TermFrame& frame, const ScreenArea& area, int scale,
                     GraphicsLook look) {
  // The pixels one terminal cell covers. A scale of 1, 2 or 4 and a rowScale of 1 or 2 divide 8
  // exactly: 4 x 8 pixels on 80 columns, 2 x 4 on 160 x 50.
  const int cellWidth = 8 / scale;
  const int cellHeight = 8 / area.rowScale;
  const BlockShape shape = look == GraphicsLook::Sextants ? BlockShape::Sextants : BlockShape::Quadrants;
  // Where a picture stands in place of the cells, a written space would wipe it out, so the glyph
  // is empty there. A picture under the text gets real spaces.
  const TermCell blank{pictureReplacesCells(look) ? "" : " ", 7,
                       static_cast<std::uint8_t>(graphicsPcColour(screen, 0))};
  for (int row = area.firstRow + 1; row <= area.firstRow + area.rows; ++row) {
    for (int column = 1; column <= console::kGraphicsColumns; ++column) {
      const std::uint8_t code = screen.cell(row, column).code;
      for (int subRow = 0; subRow < area.rowScale; ++subRow) {
        const int y = area.terminalRow(row - 1) + subRow;
        for (int part = 0; part < scale; ++part) {
          TermCell& cell = frame.at(y, area.left + (column - 1) * scale + part);
          // Text stays readable as text, but for a picture holding its own.
          // The terminal's last row is never part of a sixel or iTerm2
          // picture (xterm would scroll): there the picture's cells are text.
          const bool lastRowAsText = pictureReplacesCells(look) && y == frame.height - 1;
          // Codes 0 and space both count as no character. With PictureWithText a character falls
          // through to the empty blank, since the picture already holds it in its pixels, except
          // on the terminal's last row.
          if (code != ' ' && code != 0 && (look != GraphicsLook::PictureWithText || lastRowAsText)) {
            cell = graphicsTextCell(screen, code, part, subRow, scale);
          } else if (lastRowAsText) {
            // A real space and not `blank`, whose empty glyph would leave whatever the terminal
            // showed here before.
            cell = TermCell{" ", 7, blank.bg};
          } else if (look == GraphicsLook::PictureUnderText || pictureReplacesCells(look)) {
            cell = blank;
          } else {
            // Column 3 at scale 2, right half (part 1): x0 = 2 * 8 + 4 = 20. At the screen's edge
            // the neighbourhood below starts at a negative position, which countColours clips.
            const int x0 = (column - 1) * 8 + part * cellWidth;
            const int y0 = (row - 1) * 8 + subRow * cellHeight;
            // The cell and one cell on each side.
            const ColourCounts around =
                countColours(screen, x0 - cellWidth, y0 - cellHeight, 3 * cellWidth, 3 * cellHeight);
            cell = blockCell(screen, x0, y0, cellWidth, cellHeight, shape, around);
          }
        }
      }
    }
  }
}

// The graphics screen on fewer terminal rows than its 25: the pixels, with
// the text's cells left out, scaled into the rows there are, and each text
// row whole on its nearest terminal row. Of two text rows that meet there,
// the later moves to a neighbouring row that holds no text.
void composeSqueezed(const console::Screen& screen, TermFrame& frame, const ScreenArea& area, int scale,
                     GraphicsLook look) {
  // A copy, because the pixels under text are cleared to the background before scaling; otherwise
  // the characters would show twice, once as blocks and once as text. The codes are still read
  // from `screen`.
  console::Screen picture = screen;
  std::vector<bool> hasText(console::kRows + 1, false);
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kGraphicsColumns; ++column) {
      const std::uint8_t code = screen.cell(row, column).code;
      if (code == ' ' || code == 0) continue;
      hasText[static_cast<std::size_t>(row)] = true;
      for (int y = (row - 1) * 8; y < row * 8; ++y)
        for (int x = (column - 1) * 8; x < column * 8; ++x) picture.pixel(x, y) = 0;
    }
  }
  const int cellWidth = 8 / scale;
  // This path draws blocks for every look: the picture looks have no branch of their own here and
  // get quadrants.
  const BlockShape shape = look == GraphicsLook::Sextants ? BlockShape::Sextants : BlockShape::Quadrants;
  const int pixelRows = console::kGraphicsHeight;
  for (int y = 0; y < area.squeezedInto; ++y) {
    const int y0 = y * pixelRows / area.squeezedInto;
    const int cellHeight = (y + 1) * pixelRows / area.squeezedInto - y0;
    for (int x = 0; x < console::kGraphicsColumns * scale; ++x) {
      const int x0 = x * cellWidth;
      const ColourCounts around = countColours(picture, x0 - cellWidth, y0 - cellHeight, 3 * cellWidth, 3 * cellHeight);
      frame.at(area.top + y, area.left + x) = blockCell(picture, x0, y0, cellWidth, cellHeight, shape, around);
    }
  }
  // The text goes on after all the blocks, so its cells replace what the pixels put there. `taken`
  // marks the terminal rows, counted from area.top, that already hold a text row.
  std::vector<bool> taken(static_cast<std::size_t>(area.squeezedInto), false);
  for (int row = 1; row <= console::kRows; ++row) {
    if (!hasText[static_cast<std::size_t>(row)]) continue;
    // On 24 terminal rows, screen rows 13 and 14 both round to terminal row 12. If both hold text,
    // row 13 keeps it and row 14 goes to terminal row 13 if that is free.
    int y = area.terminalRow(row - 1) - area.top;
    if (taken[static_cast<std::size_t>(y)]) {
      const int below = y + 1, above = y - 1;
      if (below < area.squeezedInto && !taken[static_cast<std::size_t>(below)])
        y = below;
      else if (above >= 0 && !taken[static_cast<std::size_t>(above)])
        y = above;
    }
    taken[static_cast<std::size_t>(y)] = true;
    for (int column = 1; column <= console::kGraphicsColumns; ++column) {
      const std::uint8_t code = screen.cell(row, column).code;
      // Blanks are skipped so that the blocks between and beside the words stay visible.
      if (code == ' ' || code == 0) continue;
      for (int part = 0; part < scale; ++part)
        frame.at(area.top + y, area.left + (column - 1) * scale + part) =
            graphicsTextCell(screen, code, part, 0, scale);
    }
  }
}

// In CP437 each character is one byte, so the string's size is its width in cells: 20 characters
// on 50 columns start at column 15. A longer text than the frame starts at 0 and is cut at the
// right edge. `row` must lie inside the frame.
void writeNote(TermFrame& frame, const std::string& text, int row) {
  const std::string cp = console::toCp437(text);
  const int start = std::max(0, (frame.width - static_cast<int>(cp.size())) / 2);
  for (int i = 0; i < static_cast<int>(cp.size()) && start + i < frame.width; ++i) {
    TermCell& cell = frame.at(row, start + i);
    cell.glyph = glyphOf(static_cast<std::uint8_t>(cp[i]));
    cell.fg = 15;
    cell.bg = 0;
  }
}

}  // namespace

int neededColumns(const console::Screen& screen) {
  return screen.mode == console::ScreenMode::Text ? screen.columns : 40;
}

// A text row in one background colour counts as empty even when that colour is not black, as every
// cell is compared with the first. 0xFF is CP437's no-break space and shows nothing. On the
// graphics screen the row's eight pixel lines must also be all background.
bool rowCarriesNothing(const console::Screen& screen, int row) {
  if (screen.cursorVisible && screen.cursorRow == row) return false;
  const bool graphics = screen.mode == console::ScreenMode::Graphics;
  const int columns = graphics ? console::kGraphicsColumns : screen.columns;
  const int background = (screen.cell(row, 1).attr >> 4) & 7;
  for (int column = 1; column <= columns; ++column) {
    const console::Cell cell = screen.cell(row, column);
    if (cell.code != ' ' && cell.code != 0 && cell.code != 0xFF) return false;
    if (!graphics && ((cell.attr >> 4) & 7) != background) return false;
  }
  if (!graphics) return true;
  const auto first = screen.pixels.begin() + static_cast<std::ptrdiff_t>(row - 1) * 8 * console::kGraphicsWidth;
  return std::all_of(first, first + 8 * console::kGraphicsWidth, [](std::uint8_t p) { return (p & 3) == 0; });
}

// At most one row is given up: with both the first and the last empty the answer is still one less
// than the full count.
int neededRows(const console::Screen& screen) {
  return rowCarriesNothing(screen, console::kRows) || rowCarriesNothing(screen, 1) ? console::kRows - 1
                                                                                   : console::kRows;
}

// From kFewestSqueezedRows up, only the width matters to a graphics screen, since squeezing takes
// care of the rows. Below that the second test fails too, as neededRows never goes lower than that
// number.
bool fitsIn(const console::Screen& screen, int columns, int rows) {
  if (screen.mode == console::ScreenMode::Graphics && rows >= kFewestSqueezedRows)
    return columns >= neededColumns(screen);
  return columns >= neededColumns(screen) && (rows >= console::kRows || rows >= neededRows(screen));
}

ScreenArea screenArea(const console::Screen& screen, int columns, int rows, GraphicsLook look) {
  const bool graphics = screen.mode == console::ScreenMode::Graphics;
  const int textColumns = graphics ? console::kGraphicsColumns : screen.columns;
  if (graphics && (look == GraphicsLook::Quadrants || look == GraphicsLook::Sextants)) {
    // 200 x 60 gives min(2, 2, 2) = 2: an area 160 wide and 50 high, placed at left 20 and top 5.
    // With 159 columns the result is 1 and the ordinary layout below applies.
    const int blockScale = std::min({columns / 80, rows / console::kRows, kMostBlockScale});
    if (blockScale >= 2) {
      return ScreenArea{(columns - 80 * blockScale) / 2,
                        (rows - console::kRows * blockScale) / 2,
                        80 * blockScale,
                        console::kRows,
                        0,
                        blockScale};
    }
  }
  // 40 columns on a terminal of 100 become 80 wide with 10 free on the left; an 80-column screen
  // is never doubled.
  const int scale = (textColumns == 40 && columns >= 80) ? 2 : 1;
  ScreenArea area{(columns - textColumns * scale) / 2, 0, textColumns * scale, console::kRows, 0};
  // Squeezing is for when neither end row can be dropped. area.rows keeps the full count, which
  // terminalRow needs for its rounding, and top stays 0 because the squeezed screen fills the
  // terminal's height.
  if (rows < console::kRows && graphics && neededRows(screen) == console::kRows) {
    area.squeezedInto = rows;
    return area;
  }
  if (rows < console::kRows) {
    // The row left out is the last one where it carries nothing, else the first.
    area.rows = console::kRows - 1;
    area.firstRow = rowCarriesNothing(screen, console::kRows) ? 0 : 1;
  }
  area.top = std::max(0, (rows - area.rows) / 2);
  return area;
}

TermFrame composeFrame(const console::Screen& screen, int columns, int rows, render::BlinkPhase phase,
                       GraphicsLook look, console::Language language) {
  TermFrame frame;
  frame.width = std::max(columns, 1);
  frame.height = std::max(rows, 1);
  const bool graphics = screen.mode == console::ScreenMode::Graphics;
  const std::uint8_t surround = graphics ? 0 : static_cast<std::uint8_t>(screen.border & 15);
  // The composers write only inside the area, so this fill is what remains as the border around
  // it: the screen's border colour in text mode, black in graphics.
  frame.cells.assign(static_cast<std::size_t>(frame.width) * frame.height, TermCell{" ", 7, surround});
  if (!fitsIn(screen, columns, rows)) {
    for (auto& cell : frame.cells) cell.bg = 0;
    const int middle = frame.height / 2;
    const std::string needed = std::to_string(neededColumns(screen)) + " x " + std::to_string(neededRows(screen));
    const std::string now = std::to_string(columns) + " x " + std::to_string(rows);
    // A run in another language says it in English too, for whoever sits
    // at a terminal the run's language is not theirs.
    const bool alsoEnglish = language != console::Language::English;
    const auto both = [&](const char* key) {
      std::string text = common::word(key, language);
      if (alsoEnglish) text += " / " + common::word(key, console::Language::English);
      return text;
    };
    // Three lines starting one above the middle, or four starting two above it when English is
    // added. `note` moves `row` on by itself and drops lines below the frame.
    int row = std::max(0, middle - (alsoEnglish ? 2 : 1));
    const auto note = [&](const std::string& text) {
      if (row < frame.height) writeNote(frame, text, row);
      ++row;
    };
    note(common::word("terminal_too_small", language));
    if (alsoEnglish) note(common::word("terminal_too_small", console::Language::English));
    note(both("at_least") + " " + needed);
    note(both("size_now") + " " + now);
    return frame;
  }
  const ScreenArea area = screenArea(screen, columns, rows, look);
  const int textColumns = graphics ? console::kGraphicsColumns : screen.columns;
  // Terminal columns per character, read back from the area so that it cannot disagree with the
  // layout: 80 / 40 = 2, 160 / 40 = 4, 80 / 80 = 1.
  const int scale = area.columns / textColumns;
  if (area.squeezedInto > 0) {
    composeSqueezed(screen, frame, area, scale, look);
  } else if (graphics) {
    composeGraphics(screen, frame, area, scale, look);
  } else {
    composeText(screen, frame, area, scale, phase);
  }
  return frame;
}

}  // namespace terminal
