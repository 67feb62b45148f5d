// The terminal's view of the screen in the chosen graphics mode: the text
// frame, and for the picture modes the graphics screen as an image laid
// under or among the text cells. An image goes out again only when pixels
// or colours changed, and for sixel and iTerm2 only the text rows that
// changed, each followed by the text that stands in those rows.
#pragma once

#include <array>
#include <string>

#include "console/screen.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/painter.h"

namespace terminal {

class PictureLayer {
 public:
  PictureLayer(GraphicsMode mode, CellPixels cell) : mode_(mode), cell_(cell) {}

  GraphicsMode mode() const { return mode_; }
  // The terminal's colours: with only the 16 ANSI colours a sixel or iTerm2
  // picture keeps its text among its own pixels.
  void setColours(ColourMode colours) { colours_ = colours; }
  // The terminal's cell size after a change of font or size; 0 x 0 keeps the last.
  void setCellPixels(CellPixels cell);

  // How the frame for `screen` is composed in a terminal of `columns` x `rows`.
  GraphicsLook look(const console::Screen& screen, int columns, int rows) const;

  // The frame for `screen`: composed afresh only when the screen, the
  // terminal's size or (on the text screen) the blink phase changed, so a
  // program waiting on the graphics screen costs no block composing.
  TermFrame compose(const console::Screen& screen, int columns, int rows, render::BlinkPhase phase);
  // The run's language: the frame's notes are in it.
  void setLanguage(console::Language language) {
    if (language == language_) return;
    language_ = language;
    composedVersion_ = ~std::uint64_t{0};
  }

  // The bytes that turn what the terminal shows (`previous`, or nothing
  // known) into `frame` with the picture of `screen`.
  std::string update(const console::Screen& screen, const TermFrame* previous, const TermFrame& frame,
                     ColourMode colours);

  // What takes the picture away and gives back the terminal's modes at the end.
  std::string farewell() const;

 private:
  bool changed(const console::Screen& screen, int row) const;
  std::string kittyUpdate(const console::Screen& screen, const TermFrame* previous, const TermFrame& frame,
                          ColourMode colours);
  void remember(const console::Screen& screen);

  GraphicsMode mode_;
  CellPixels cell_;
  ColourMode colours_ = ColourMode::TrueColour;
  TermFrame composed_;
  std::uint64_t composedVersion_ = ~std::uint64_t{0};
  console::Language language_ = console::Language::Swedish;
  int composedColumns_ = -1;
  int composedRows_ = -1;
  bool composedBlinkVisible_ = true;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};  // the screen's version the picture shows
  bool shown_ = false;                              // a picture of the graphics screen is on the terminal
  bool modesSet_ = false;                           // sixel: the cursor stays beside a picture drawn
  decltype(console::Screen::pixels) shownPixels_{};
  // For each text row a picture began at, the row it reached (sixel, iTerm2).
  std::array<int, console::kRows> reachedFrom_{};
  int shownBackground_ = -1;
  int shownPalette_ = -1;
};

}  // namespace terminal
