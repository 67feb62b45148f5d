#include "frontends/terminal/picture_layer.h"

#include <algorithm>

#include "frontends/terminal/iterm_image.h"
#include "frontends/terminal/kitty_image.h"

namespace terminal {
namespace {

// Terminals that do not tell their cell size get the size most of them use.
constexpr CellPixels kUsualCell{10, 20};
// Sixel scrolling off would move the cursor below every picture, and at the
// bottom row scroll the screen; this keeps it beside the picture instead.
constexpr const char* kSixelCursorBeside = "\x1b[?8452h";
constexpr const char* kSixelCursorBelow = "\x1b[?8452l";
const std::string kStale = "\x01";  // a glyph no cell has: the cell is painted again

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

bool pictureMode(GraphicsMode mode) {
  return mode == GraphicsMode::Kitty || mode == GraphicsMode::Sixel || mode == GraphicsMode::Iterm;
}

bool tooSmall(const console::Screen& screen, int columns, int rows) { return !fitsIn(screen, columns, rows); }

}  // namespace

void PictureLayer::setCellPixels(CellPixels cell) {
  if (cell.width <= 0 || cell.height <= 0) return;
  if (cell.width != cell_.width || cell.height != cell_.height) shown_ = false;
  cell_ = cell;
}

GraphicsLook PictureLayer::look(const console::Screen& screen, int columns, int rows) const {
  // A screen squeezed into fewer rows is drawn in blocks: a picture goes a screen row to a terminal row.
  const bool picture = pictureMode(mode_) && screen.mode == console::ScreenMode::Graphics &&
                       !tooSmall(screen, columns, rows) && screenArea(screen, columns, rows).squeezedInto == 0;
  if (!picture) return mode_ == GraphicsMode::Sextants ? GraphicsLook::Sextants : GraphicsLook::Quadrants;
  if (mode_ == GraphicsMode::Kitty) return GraphicsLook::PictureUnderText;
  return colours_ == ColourMode::TrueColour ? GraphicsLook::PictureInBlanks : GraphicsLook::PictureWithText;
}

TermFrame PictureLayer::compose(const console::Screen& screen, int columns, int rows, render::BlinkPhase phase) {
  const bool same =
      screen.version == composedVersion_ && columns == composedColumns_ && rows == composedRows_ &&
      (screen.mode == console::ScreenMode::Graphics || phase.blinkingTextVisible == composedBlinkVisible_);
  if (!same) {
    composed_ = composeFrame(screen, columns, rows, phase, look(screen, columns, rows), language_);
    composedVersion_ = screen.version;
    composedColumns_ = columns;
    composedRows_ = rows;
    composedBlinkVisible_ = phase.blinkingTextVisible;
  }
  return composed_;
}

bool PictureLayer::changed(const console::Screen& screen, int row) const {
  const auto first = screen.pixels.begin() + static_cast<std::ptrdiff_t>(row) * 8 * console::kGraphicsWidth;
  return !std::equal(first, first + 8 * console::kGraphicsWidth,
                     shownPixels_.begin() + static_cast<std::ptrdiff_t>(row) * 8 * console::kGraphicsWidth);
}

void PictureLayer::remember(const console::Screen& screen) {
  shownPixels_ = screen.pixels;
  shownBackground_ = screen.graphicsBackground;
  shownPalette_ = screen.palette;
  shownVersion_ = screen.version;
  shown_ = true;
}

std::string PictureLayer::update(const console::Screen& screen, const TermFrame* previous, const TermFrame& frame,
                                 ColourMode colours) {
  if (mode_ == GraphicsMode::Kitty) return kittyUpdate(screen, previous, frame, colours);
  const bool whole = previous == nullptr || previous->width != frame.width || previous->height != frame.height;
  const GraphicsLook look = this->look(screen, frame.width, frame.height);
  if (!pictureReplacesCells(look)) {
    shown_ = false;  // the text painted over it has taken the picture away
    return paintFrame(whole ? nullptr : previous, frame, colours);
  }

  if (!whole && shown_ && screen.version == shownVersion_)
    return paintFrame(previous, frame, colours);  // the picture is as shown: only the text may differ

  const ScreenArea area = screenArea(screen, frame.width, frame.height);
  const bool all = whole || !shown_ || shownBackground_ != screen.graphicsBackground || shownPalette_ != screen.palette;
  TermFrame stale = whole ? frame : *previous;
  std::string out;
  // A picture sent whole starts from a clear terminal, so nothing of an
  // earlier screen stays where a picture cannot be shown.
  if (all) out += "\x1b[0m\x1b[2J";
  if (mode_ == GraphicsMode::Sixel && !modesSet_) {
    out += kSixelCursorBeside;
    modesSet_ = true;
  }
  if (all) {
    for (TermCell& cell : stale.cells) cell.glyph = kStale;
    reachedFrom_.fill(0);
  }
  std::vector<bool> rowsToSend(console::kRows, false);
  // The terminal's last row is never part of the picture: a sixel band there
  // scrolls xterm (one starting below the row's top, or one ending at the
  // right edge). The frame has that row as text.
  const int endRow = std::min(area.firstRow + area.rows, area.firstRow + frame.height - 1 - area.top);
  for (int row = area.firstRow; row < endRow; ++row) {
    rowsToSend[static_cast<std::size_t>(row)] = all || changed(screen, row);
    // Text taken away where the pixels stayed: the picture shows there again.
    for (int column = 0; column < area.columns && !all && !rowsToSend[static_cast<std::size_t>(row)]; ++column)
      if (frame.at(area.terminalRow(row), area.left + column).glyph.empty() &&
          !previous->at(area.terminalRow(row), area.left + column).glyph.empty())
        rowsToSend[static_cast<std::size_t>(row)] = true;
  }
  const CellPixels cell = cell_.width > 0 && cell_.height > 0 ? cell_ : kUsualCell;
  for (int row = area.firstRow; row < endRow;) {
    if (!rowsToSend[static_cast<std::size_t>(row)]) {
      ++row;
      continue;
    }
    int end = row;
    while (end < endRow && rowsToSend[static_cast<std::size_t>(end)]) ++end;
    // A picture drawn where an earlier one began takes that one's place
    // whole (xterm): it reaches as far down as the earlier one did.
    if (!all) end = std::max(end, std::min(reachedFrom_[static_cast<std::size_t>(row)], endRow));
    reachedFrom_[static_cast<std::size_t>(row)] = end;
    out += moveTo(area.terminalRow(row), area.left);
    out += mode_ == GraphicsMode::Sixel ? sixelImage(screen, row, end, area.columns, cell)
                                        : itermImage(screen, row, end, area.columns);
    for (int r = row; r < end; ++r)
      for (int column = 0; column < area.columns; ++column)
        stale.at(area.terminalRow(r), area.left + column).glyph = kStale;
    row = end;
  }
  remember(screen);
  return out + paintFrame(&stale, frame, colours);
}

std::string PictureLayer::kittyUpdate(const console::Screen& screen, const TermFrame* previous, const TermFrame& frame,
                                      ColourMode colours) {
  const bool whole = previous == nullptr || previous->width != frame.width || previous->height != frame.height;
  std::string out = paintFrame(whole ? nullptr : previous, frame, colours);
  if (look(screen, frame.width, frame.height) != GraphicsLook::PictureUnderText) {
    if (shown_) out += kittyDeleteImage();
    shown_ = false;
    return out;
  }
  const bool same = shown_ && !whole && shownPixels_ == screen.pixels &&
                    shownBackground_ == screen.graphicsBackground && shownPalette_ == screen.palette;
  if (same) return out;
  remember(screen);
  const ScreenArea area = screenArea(screen, frame.width, frame.height);
  out += moveTo(area.top, area.left) + kittyShowImage(screen, area.columns, area.rows, area.firstRow);
  if (frame.cursorRow >= 0) out += moveTo(frame.cursorRow, frame.cursorColumn);  // back to where the cursor stands
  return out;
}

std::string PictureLayer::farewell() const {
  std::string out;
  if (mode_ == GraphicsMode::Kitty && shown_) out += kittyDeleteImage();
  if (modesSet_) out += kSixelCursorBelow;
  return out;
}

}  // namespace terminal
