// The text side of the console: modes, colours, the cursor and writing.
#include <algorithm>

#include "console/console.h"
#include "console/control_codes.h"
#include "fonts/vga_fonts.h"

namespace console {
namespace {

// A row end or a wrap below this row scrolls rows 1-24; row 25 stays put,
// as on a PC whose last row is kept out of the scrolling text window.
constexpr int kScrollRows = 24;

void checkRange(int value, int low, int high, const char* what) {
  if (value < low || value > high)
    throw ConsoleError(std::string(what) + " " + std::to_string(value) + " out of range " + std::to_string(low) + "-" +
                       std::to_string(high));
}

}  // namespace

// The mode is set before cls() because clearing looks at it: only in graphics mode are the pixels
// zeroed and the pen centred.
void Console::setTextMode(int columns) {
  if (columns != 40 && columns != 80) throw ConsoleError("text width " + std::to_string(columns) + ": 40 or 80");
  screen_.mode = ScreenMode::Text;
  screen_.columns = columns;
  cls();
}

void Console::setGraphicsMode() {
  screen_.mode = ScreenMode::Graphics;
  screen_.columns = kGraphicsColumns;
  screen_.graphicsBackground = 0;
  screen_.palette = 1;
  cls();
}

void Console::color(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
  // Every check comes before the first assignment, so a throw leaves all the colours as they were.
  if (foreground) checkRange(*foreground, 0, 31, "foreground colour");
  if (background) checkRange(*background, 0, 15, "background colour");
  if (border) checkRange(*border, 0, 15, "border colour");
  if (foreground) foreground_ = *foreground;
  // Backgrounds 8-15 are accepted, but only the low three bits are kept: 12 is stored as 4.
  if (background) background_ = *background & 7;
  if (border && screen_.border != *border) {
    screen_.border = *border;
    touch();
  }
}

void Console::graphicsColor(std::optional<int> background, std::optional<int> palette) {
  if (background) checkRange(*background, 0, 15, "graphics background colour");
  if (palette) checkRange(*palette, 0, 1, "palette");
  if (background) screen_.graphicsBackground = *background;
  if (palette) screen_.palette = *palette;
  touch();
}

void Console::clearCells(int fromRow, int toRow) {
  const Cell blank{' ', makeAttr(foreground_, background_)};
  for (int row = fromRow; row <= toRow; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) screen_.cell(row, column) = blank;
    if (screen_.mode == ScreenMode::Graphics) {
      std::fill_n(screen_.pixels.begin() + (row - 1) * 8 * kGraphicsWidth, 8 * kGraphicsWidth, std::uint8_t{0});
    }
  }
}

void Console::cls() {
  clearCells(1, kRows);
  if (screen_.mode == ScreenMode::Graphics) {
    screen_.penX = kGraphicsWidth / 2;
    screen_.penY = kGraphicsHeight / 2;
  }
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  wrapPending_ = false;
  wrapDeferred_ = false;
  describe({});
  touch();
}

void Console::describe(std::vector<std::string> lines) {
  if (lines == description_) return;
  description_ = std::move(lines);
  ++descriptionVersion_;
}

// Row 25 can be reached here, though newRow() and the cursor codes stop at row 24. Both wrap flags
// are dropped, since they belong to the position the cursor has just left.
void Console::locate(std::optional<int> row, std::optional<int> column, std::optional<bool> cursorVisible) {
  if (row) checkRange(*row, 1, kRows, "cursor row");
  if (column) checkRange(*column, 1, screen_.columns, "cursor column");
  if (row) screen_.cursorRow = *row;
  if (column) screen_.cursorColumn = *column;
  if (cursorVisible) screen_.cursorVisible = *cursorVisible;
  wrapPending_ = false;
  wrapDeferred_ = false;
  touch();
}

void Console::showCursor(bool visible) {
  if (screen_.cursorVisible == visible) return;
  screen_.cursorVisible = visible;
  touch();
}

// Rows 2-24 move to rows 1-23 and row 24 is blanked in the current colours. The pixels move up 8
// lines to match; the overlapping copy works because its target starts before its source.
void Console::scrollUp() {
  for (int row = 1; row < kScrollRows; ++row)
    for (int column = 1; column <= kMaxColumns; ++column) screen_.cell(row, column) = screen_.cell(row + 1, column);
  if (screen_.mode == ScreenMode::Graphics) {
    auto& pixels = screen_.pixels;
    std::copy(pixels.begin() + 8 * kGraphicsWidth, pixels.begin() + kScrollRows * 8 * kGraphicsWidth, pixels.begin());
  }
  clearCells(kScrollRows, kScrollRows);
  touch();
}

// From row 24 or 25 the text scrolls and the cursor ends on row 24. The wrap flags are left to the
// callers.
void Console::newRow() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow < kScrollRows) {
    ++screen_.cursorRow;
  } else {
    scrollUp();
    screen_.cursorRow = kScrollRows;
  }
}

// Filling the last column above row 24 starts the next row at once and sets wrapPending_, so that
// a row end right after it adds no blank row: the 80th glyph on row 5 leaves the cursor at row 6,
// column 1. On rows 24 and 25 wrapDeferred_ is set instead and the cursor stays in the last
// column.
void Console::putChar(std::uint8_t code) {
  if (wrapDeferred_) {
    wrapDeferred_ = false;
    newRow();
  }
  const int row = screen_.cursorRow;
  const int column = screen_.cursorColumn;
  if (screen_.mode == ScreenMode::Text) {
    screen_.cell(row, column) = Cell{code, makeAttr(foreground_, background_)};
  } else {
    screen_.cell(row, column) = Cell{code, 0x03};
    const auto& glyph = fonts::kVga8[code];
    // Bit 0x80 is the leftmost pixel. Unset bits write 0, so a glyph wipes whatever was drawn
    // beneath it.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        screen_.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) = (glyph[y] & (0x80 >> x)) ? 3 : 0;
  }
  touch();
  if (column < screen_.columns) {
    ++screen_.cursorColumn;
    wrapPending_ = false;
  } else if (row >= kScrollRows) {
    // Filling a bottom row does not scroll: the wrap waits for the next
    // glyph or row end.
    wrapDeferred_ = true;
    wrapPending_ = false;
  } else {
    newRow();
    wrapPending_ = true;
  }
}

// Text without a translation comes back as it is and is noted in untranslated_ once, however often
// it is shown.
std::string Console::shown(std::string_view text) {
  if (!english_ || !hasWords(text)) return std::string(text);
  if (std::optional<std::string> english = english_->translate(text)) return std::move(*english);
  if (std::find(untranslated_.begin(), untranslated_.end(), text) == untranslated_.end())
    untranslated_.emplace_back(text);
  return std::string(text);
}

void Console::print(std::string_view text, bool endRow) {
  if (english_) return writeText(shown(text), endRow, true);
  writeText(text, endRow, true);
}

void Console::printGlyphs(std::string_view text, bool endRow) {
  if (english_) {
    const std::optional<std::string> label = english_->translateLabel(text);
    return writeText(label ? *label : text, endRow, false);
  }
  writeText(text, endRow, false);
}

void Console::writeText(std::string_view text, bool endRow, bool controlsAct) {
  for (const char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (!controlsAct) {
      putChar(code);
      continue;
    }
    // These codes place the cursor themselves, so a deferred wrap is dropped; otherwise the next
    // glyph would start a further row. A tab keeps it, because putChar() carries it out.
    if (code == control::kLineFeed || code == control::kHome || code == control::kCarriageReturn ||
        (code >= control::kCursorRight && code <= control::kCursorDown))
      wrapDeferred_ = false;
    switch (code) {
      case control::kBell: beep(); break;
      case control::kTab:  // to the next tab stop, every 8 columns
        // At least one blank is written, so a tab on a stop goes to the next: column 3 takes 6
        // blanks to reach 9, column 9 takes 8 to reach 17.
        do putChar(' ');
        while ((screen_.cursorColumn - 1) % 8 != 0 && screen_.cursorColumn != 1);
        break;
      case control::kLineFeed:
      case control::kCarriageReturn:
        // Unlike endRow, this moves on even when a wrap is pending, so a full row followed by a
        // line feed leaves a blank row.
        newRow();
        wrapPending_ = false;
        break;
      case control::kHome:
        screen_.cursorRow = 1;
        screen_.cursorColumn = 1;
        wrapPending_ = false;
        break;
      case control::kFormFeed: cls(); break;
      case control::kCursorRight:
        if (screen_.cursorColumn < screen_.columns) {
          ++screen_.cursorColumn;
        } else if (screen_.cursorRow < kScrollRows) {
          ++screen_.cursorRow;
          screen_.cursorColumn = 1;
        }
        wrapPending_ = false;
        break;
      case control::kCursorLeft:
        if (screen_.cursorColumn > 1) {
          --screen_.cursorColumn;
        } else if (screen_.cursorRow > 1) {
          --screen_.cursorRow;
          screen_.cursorColumn = screen_.columns;
        }
        wrapPending_ = false;
        break;
      case control::kCursorUp:
        if (screen_.cursorRow > 1) --screen_.cursorRow;
        wrapPending_ = false;
        break;
      case control::kCursorDown:
        if (screen_.cursorRow < kScrollRows) ++screen_.cursorRow;
        wrapPending_ = false;
        break;
      default: putChar(code); break;
    }
  }
  if (endRow) {
    // A pending wrap has already moved the cursor and counts as this row end. The flag outlives a
    // call, so a full row printed without a row end, then an empty text with one, moves down just
    // once.
    if (!wrapPending_) newRow();
    wrapPending_ = false;
    wrapDeferred_ = false;
  }
  touch();
}

// The template is translated before the values go in, so the lookup does not depend on them.
void Console::printUsing(std::string_view templ, const std::vector<UsingValue>& values, bool endRow) {
  writeText(formatUsing(english_ ? shown(templ) : std::string(templ), values), endRow, true);
}

}  // namespace console
