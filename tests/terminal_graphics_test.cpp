// The graphics screen in a terminal: blocks that keep thin lines and small
// marks, sixel pictures that are the renderer's picture, pictures sent again
// only where they changed, and the terminal's answers read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "console/console.h"
#include "frontends/headless/headless.h"
#include "frontends/terminal/block_cells.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/painter.h"
#include "frontends/terminal/picture_layer.h"
#include "frontends/terminal/sixel_image.h"
#include "render/renderer.h"
#include "tests/vovezu_fixture.h"
#include "tools/term_picture/replay_terminal.h"

namespace {

using terminal::GraphicsLook;

constexpr int kBlue = 1;
constexpr std::uint32_t kRed = 0xAA0000;    // colour 2 in palette 0
constexpr std::uint32_t kBrown = 0xAA5500;  // colour 3 in palette 0

// The frame painted and read back by a terminal whose cells are 4x8 pixels:
// in an 80-column terminal the picture's pixels then fall on the screen's own.
render::Picture blocksAsPixels(const console::Screen& screen, GraphicsLook look) {
  const terminal::TermFrame frame = terminal::composeFrame(screen, 80, 25, {}, look);
  replay::ReplayTerminal vt(80, 25, 4, 8);
  vt.feed(terminal::paintFrame(nullptr, frame, terminal::ColourMode::TrueColour));
  return vt.picture();
}

class TerminalBlocks : public ::testing::TestWithParam<GraphicsLook> {
 protected:
  TerminalBlocks() {
    con.setGraphicsMode();
    con.graphicsColor(kBlue, 0);
  }
  // Every pixel of colour `colour` in `points` shows that colour.
  void expectShown(const std::vector<std::pair<int, int>>& points, std::uint32_t rgb, const char* what) {
    const render::Picture shown = blocksAsPixels(con.screen(), GetParam());
    for (const auto& [x, y] : points)
      EXPECT_EQ(shown.at(x, y), rgb) << what << " at (" << x << ", " << y << ") is not shown";
  }
  std::vector<std::pair<int, int>> pixelsOf(int colour, int x0, int y0, int x1, int y1) const {
    std::vector<std::pair<int, int>> out;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (con.screen().pixel(x, y) == colour) out.emplace_back(x, y);
    return out;
  }
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
};

TEST_P(TerminalBlocks, OnePixelLinesShowInEveryCellTheyCross) {
  con.box(0, 0, 319, 199, 2, true);  // a red field
  con.line(3, 41, 300, 41, 3);       // horizontal
  con.line(157, 60, 157, 190, 3);    // vertical
  con.line(20, 60, 140, 190, 3);     // diagonal
  con.line(180, 190, 310, 60, 1);    // diagonal the other way, in green
  expectShown(pixelsOf(3, 0, 0, 319, 199), kBrown, "brown line");
  expectShown(pixelsOf(1, 0, 0, 319, 199), 0x00AA00, "green line");
  // The field between the lines stays the field.
  const render::Picture shown = blocksAsPixels(con.screen(), GetParam());
  EXPECT_EQ(shown.at(80, 20), kRed);
  EXPECT_EQ(shown.at(280, 180), kRed);
}

TEST_P(TerminalBlocks, SmallMarksOnAGridShowAndDifferFromTheGrid) {
  con.box(0, 0, 319, 199, 2, true);
  for (int y = 2; y < 200; y += 8) con.line(0, y, 319, y, 3);  // lines in every row of cells
  for (int x = 5; x < 320; x += 28) con.line(x, 0, x, 199, 3);
  // A 3x3 nought in the screen's background colour, off the cell grid.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {101, 44}, {102, 44}, {103, 44}, {101, 45}, {103, 45}, {101, 46}, {102, 46}, {103, 46}})
    con.pset(x, y, 0);
  // A 5x5 cross in the grid's own colour.
  for (int k = 0; k < 5; ++k) {
    con.pset(210 + k, 100 + k, 3);
    con.pset(214 - k, 100 + k, 3);
  }
  expectShown(pixelsOf(0, 100, 40, 104, 47), 0x0000AA, "nought");
  expectShown(pixelsOf(3, 210, 100, 214, 104), kBrown, "cross");
  // The cross adds to what an empty stretch of grid shows.
  const terminal::TermFrame frame = terminal::composeFrame(con.screen(), 80, 25, {}, GetParam());
  const terminal::TermFrame plain = [&] {
    headless::HeadlessFrontEnd otherFrontEnd;
    console::Console other{otherFrontEnd.device(), console::ConsoleOptions{}};
    other.setGraphicsMode();
    other.graphicsColor(kBlue, 0);
    other.box(0, 0, 319, 199, 2, true);
    for (int y = 2; y < 200; y += 8) other.line(0, y, 319, y, 3);
    for (int x = 5; x < 320; x += 28) other.line(x, 0, x, 199, 3);
    return terminal::composeFrame(other.screen(), 80, 25, {}, GetParam());
  }();
  bool differs = false;
  for (int row = 12; row <= 13; ++row)
    for (int column = 52; column <= 53; ++column) differs |= !(frame.at(row, column) == plain.at(row, column));
  EXPECT_TRUE(differs);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TerminalBlocks, ::testing::Values(GraphicsLook::Quadrants, GraphicsLook::Sextants),
                         [](const auto& shape) {
                           return std::string(shape.param == GraphicsLook::Quadrants ? "Quadrants" : "Sextants");
                         });

// The terminal cells a VOVEZU cell covers, in a frame where each screen
// pixel is `k` quarter cells across (k = 2: the terminal is twice 80 x 25).
std::vector<terminal::TermCell> cellPattern(const terminal::TermFrame& frame, int cell, int k) {
  const int row = (cell - 1) % 4 + 1;
  const int column = (cell - 1) / 4 % 4 + 1;
  const int board = (cell - 1) / 16 + 1;
  const int x = 160 + 28 * (column - 1) - 16 * (row - 1);
  const int y = 10 + 40 * (board - 1) + 8 * (row - 1);
  const int left = (frame.width - 80 * k) / 2;
  const int top = (frame.height - 25 * k) / 2;
  std::vector<terminal::TermCell> out;
  for (int r = (y + 1) * k / 8; r <= (y + 6) * k / 8; ++r)
    for (int c = x * k / 4; c < (x + 16) * k / 4; ++c) out.push_back(frame.at(top + r, left + c));
  return out;
}

TEST(TerminalBlocksVovezu, EmptyNoughtAndCrossCellsLookDifferentAtEverySize) {
  vovezu_testing::GameOnBoard g(2);
  g.game.gameScreen();
  const int cross = vovezu::cellOf(1, 1, 1);
  g.game.cells[cross] = vovezu::kCross;
  g.game.drawMark(cross, vovezu::MarkKind::Cross);
  ASSERT_TRUE(g.game.chooseComputerMove());
  int nought = 0;
  for (int cell = 1; cell <= 64; ++cell)
    if (g.game.cells[cell] == vovezu::kNought) nought = cell;
  ASSERT_NE(nought, 0);
  struct Case {
    GraphicsLook look;
    int columns, rows, k;
  };
  // 200 x 60 holds the screen twice over, as 160 x 50 does.
  for (const Case c : {Case{GraphicsLook::Quadrants, 80, 25, 1}, Case{GraphicsLook::Sextants, 80, 25, 1},
                       Case{GraphicsLook::Quadrants, 160, 50, 2}, Case{GraphicsLook::Sextants, 160, 50, 2},
                       Case{GraphicsLook::Quadrants, 200, 60, 2}}) {
    const std::string what = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    const terminal::TermFrame frame = terminal::composeFrame(g.run.screen(), c.columns, c.rows, {}, c.look);
    const auto crossPattern = cellPattern(frame, cross, c.k);
    const auto noughtPattern = cellPattern(frame, nought, c.k);
    EXPECT_NE(crossPattern, noughtPattern) << what;
    for (int cell = 1; cell <= 64; ++cell) {
      if (g.game.cells[cell] != vovezu::kEmpty) continue;
      const auto pattern = cellPattern(frame, cell, c.k);
      EXPECT_NE(pattern, crossPattern) << what << ": empty cell " << cell << " looks like the cross";
      EXPECT_NE(pattern, noughtPattern) << what << ": empty cell " << cell << " looks like the nought";
    }
    if (const char* dir = std::getenv("KAVALUNA_PICTURES_DIR")) {
      replay::ReplayTerminal vt(c.columns, c.rows, 8, 16);
      vt.feed(terminal::paintFrame(nullptr, frame, terminal::ColourMode::TrueColour));
      render::writePng(vt.picture(), std::string(dir) + "/test_" +
                                         (c.look == GraphicsLook::Quadrants ? "quadrants_" : "sextants_") + what +
                                         ".png");
    }
  }
}

TEST(TerminalBlocksVovezu, TheTextOfABigTerminalStaysTextInItsCells) {
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
  con.setGraphicsMode();
  con.locate(25, 1);
  con.print("Din", false);
  const terminal::TermFrame frame = terminal::composeFrame(con.screen(), 160, 50, {}, GraphicsLook::Quadrants);
  // Each character four columns wide and two rows high: the glyph in the top left.
  EXPECT_EQ(frame.at(48, 0).glyph, "D");
  EXPECT_EQ(frame.at(48, 4).glyph, "i");
  EXPECT_EQ(frame.at(48, 8).glyph, "n");
  EXPECT_EQ(frame.at(49, 0).glyph, " ");
  EXPECT_EQ(frame.at(48, 2).glyph, " ");
}

// ---- Sixel ----

class TerminalSixel : public ::testing::Test {
 protected:
  TerminalSixel() {
    con.setGraphicsMode();
    con.graphicsColor(1, 0);
    for (int i = 0; i < 40; ++i) con.line(i * 7, 0, 319 - i * 3, 199, i % 4);
    con.paint(5, 190, 2, 3);
    con.locate(3, 5);
    con.print("Hej", false);
  }
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
};

// A colour as a sixel register holds it: whole percents.
std::uint32_t throughPercents(std::uint32_t rgb) {
  std::uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const std::uint32_t percent = (((rgb >> shift) & 255) * 100 + 127) / 255;
    out |= ((percent * 255 + 50) / 100) << shift;
  }
  return out;
}

TEST_F(TerminalSixel, TheImageIsTheRenderedScreenAtTheTerminalsCellSize) {
  const render::Picture rendered = render::renderScreen(con.screen());
  for (const terminal::CellPixels cell : {terminal::CellPixels{10, 20}, terminal::CellPixels{7, 15}}) {
    SCOPED_TRACE(std::to_string(cell.width) + "x" + std::to_string(cell.height));
    const std::string bytes = terminal::sixelImage(con.screen(), 0, 25, 80, cell);
    for (const char c : bytes) ASSERT_TRUE(c == '\x1b' || (c >= 0x20 && c < 0x7f)) << "byte " << int(c);
    replay::ReplayTerminal vt(80, 25, cell.width, cell.height);
    vt.feed(bytes);
    ASSERT_EQ(vt.sixelImages(), 1);
    EXPECT_EQ(vt.sixelStrayPixels(), 0);
    const render::Picture& image = vt.lastSixel();
    ASSERT_EQ(image.width, 80 * cell.width);
    ASSERT_EQ(image.height, 25 * cell.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        ASSERT_EQ(image.at(x, y), throughPercents(rendered.at(x * 320 / image.width, y * 8 / cell.height)))
            << x << ", " << y;
  }
}

TEST_F(TerminalSixel, OnlyTheChangedRowsAreSentAgainAndTheTextStaysOnTop) {
  terminal::PictureLayer layer(terminal::GraphicsMode::Sixel, {10, 20});
  const auto frameNow = [&] {
    return terminal::composeFrame(con.screen(), 80, 25, {}, layer.look(con.screen(), 80, 25));
  };
  replay::ReplayTerminal vt(80, 25, 10, 20);
  const terminal::TermFrame first = frameNow();
  const std::string firstBytes = layer.update(con.screen(), nullptr, first, terminal::ColourMode::TrueColour);
  vt.feed(firstBytes);
  EXPECT_EQ(vt.sixelImages(), 1);

  EXPECT_EQ(layer.update(con.screen(), &first, first, terminal::ColourMode::TrueColour).find("\x1bP"),
            std::string::npos);  // nothing changed, nothing sent

  con.line(0, 100, 319, 100, 3);  // text row 13 only
  const terminal::TermFrame second = frameNow();
  const std::string secondBytes = layer.update(con.screen(), &first, second, terminal::ColourMode::TrueColour);
  vt.feed(secondBytes);
  EXPECT_EQ(vt.sixelImages(), 2);
  EXPECT_EQ(vt.lastSixel().height, 20);
  EXPECT_LT(secondBytes.size() * 10, firstBytes.size());

  // Beside the text the terminal shows the whole present picture, but for
  // the terminal's last row, which is text.
  const render::Picture rendered = render::renderScreen(con.screen());
  const render::Picture& shown = vt.picture();
  for (int y = 0; y < 24 * 20; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (y / 20 == 2 && x / 10 >= 8 && x / 10 < 14) continue;  // "Hej", doubled
      if (y / 20 == 24 && x / 10 == 79) continue;               // the corner, in blocks
      ASSERT_EQ(shown.at(x, y), throughPercents(rendered.at(x * 320 / 800, y * 8 / 20))) << x << ", " << y;
    }
  }
  // The text is painted after the picture, in its cells.
  EXPECT_NE(secondBytes.find("\x1bP"), std::string::npos);
  EXPECT_LT(firstBytes.rfind("\x1bP"), firstBytes.find("H", firstBytes.rfind("\x1b\\")));
}

TEST_F(TerminalSixel, With16ColoursTheTextStaysInThePicturesOwnPixels) {
  // The ANSI blue is not the picture's: text written over it would stand in a box.
  terminal::PictureLayer layer(terminal::GraphicsMode::Sixel, {10, 20});
  layer.setColours(terminal::ColourMode::Ansi16);
  const terminal::TermFrame frame = layer.compose(con.screen(), 80, 25, {});
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) ASSERT_EQ(frame.at(row, column).glyph, row < 24 ? "" : " ");
  const std::string bytes = layer.update(con.screen(), nullptr, frame, terminal::ColourMode::Ansi16);
  replay::ReplayTerminal vt(80, 25, 10, 20);
  vt.feed(bytes);
  const render::Picture rendered = render::renderScreen(con.screen());
  // "Hej" on row 3 from column 5: its pixels as the renderer draws them.
  for (int y = 40; y < 60; ++y)
    for (int x = 80; x < 140; ++x)
      ASSERT_EQ(vt.picture().at(x, y), throughPercents(rendered.at(x * 320 / 800, y * 8 / 20))) << x << ", " << y;
}

struct SentSixel {
  int row;    // the terminal row it starts on
  int bands;  // of six pixel lines
  int width;  // pixels
  int height;
};

std::vector<SentSixel> sixelsIn(const std::string& bytes) {
  std::vector<SentSixel> images;
  for (std::size_t at = bytes.find("\x1bP"); at != std::string::npos; at = bytes.find("\x1bP", at + 1)) {
    const std::size_t move = bytes.rfind("\x1b[", at);
    const std::size_t end = bytes.find("\x1b\\", at);
    const std::size_t raster = bytes.find("\"1;1;", at);
    images.push_back({std::stoi(bytes.substr(move + 2)) - 1,
                      1 + static_cast<int>(std::count(bytes.begin() + at, bytes.begin() + end, '-')),
                      std::stoi(bytes.substr(raster + 5)), std::stoi(bytes.substr(bytes.find(';', raster + 5) + 1))});
  }
  return images;
}

TEST_F(TerminalSixel, NothingSentEverScrollsTheTerminal) {
  // xterm scrolls when a picture's last band starts below the last row's
  // top, and when one on the last row ends at the right edge: no picture
  // ever covers the last row, which is text. 7x13 cells.
  int colour = 0;
  for (const int rows : {25, 24, 30}) {
    if (rows == 24) con.box(0, 0, 319, 7, 0, true);  // a free first row: the screen fits in 24
    terminal::PictureLayer layer(terminal::GraphicsMode::Sixel, {7, 13});
    const terminal::TermFrame first =
        terminal::composeFrame(con.screen(), 80, rows, {}, layer.look(con.screen(), 80, rows));
    const std::string whole = layer.update(con.screen(), nullptr, first, terminal::ColourMode::TrueColour);
    con.line(0, 191, 319, 199, ++colour);  // the last two rows
    const terminal::TermFrame second =
        terminal::composeFrame(con.screen(), 80, rows, {}, layer.look(con.screen(), 80, rows));
    const std::string last = layer.update(con.screen(), &first, second, terminal::ColourMode::TrueColour);
    for (const std::string& bytes : {whole, last}) {
      const std::vector<SentSixel> images = sixelsIn(bytes);
      ASSERT_EQ(images.size(), 1u) << rows;
      const SentSixel& image = images[0];
      EXPECT_LE(image.row * 13 + (image.bands - 1) * 6, (rows - 1) * 13) << rows << " rows, from row " << image.row;
      EXPECT_LE(image.row * 13 + image.height, (rows - 1) * 13) << rows << " rows, from row " << image.row;
    }
    // The last row, where the screen reaches it, is text in the picture's background.
    if (rows <= 25) {
      EXPECT_EQ(second.at(rows - 1, 3).glyph, " ") << rows;
    }
  }
}

// ---- The terminal's answers and the choice of mode ----

TEST(TerminalAnswers, DeviceAttributesAndCellSizeAreTakenOutOfTheInput) {
  struct Case {
    std::string input;
    bool answered;
    bool sixel;
    int cellWidth;
    int cellHeight;
    std::string rest;
  };
  const std::vector<Case> cases = {
      {"\x1b[?62;4;6;22c", true, true, 0, 0, ""},
      {"\x1b[?1;2c", true, false, 0, 0, ""},
      {"\x1b[?4;1c", true, false, 0, 0, ""},  // 4 as the terminal's class is no sixel
      {"\x1b[6;20;10t\x1b[?63;1;4c", true, true, 10, 20, ""},
      {"a\x1b[6;17;8tb\x1b[?65;1;9cc", true, false, 8, 17, "abc"},
      {"\x1b[6;0;0t\x1b[A", false, false, 0, 0, "\x1b[A"},
      {"\x1b[?62;4", false, false, 0, 0, "\x1b[?62;4"},  // not yet whole: kept for the next read
  };
  for (const Case& c : cases) {
    terminal::TerminalAnswers answers;
    std::string input = c.input;
    terminal::takeTerminalAnswers(input, answers);
    EXPECT_EQ(answers.attributesAnswers, c.answered ? 1 : 0) << c.input;
    EXPECT_EQ(answers.sixel, c.sixel) << c.input;
    EXPECT_EQ(answers.cell.width, c.cellWidth) << c.input;
    EXPECT_EQ(answers.cell.height, c.cellHeight) << c.input;
    EXPECT_EQ(input, c.rest) << c.input;
  }
}

TEST(TerminalAnswers, AnswersToEarlierQuestionsAreCounted) {
  // The keyboard protocol's question ends with device attributes too; the
  // cell size comes between the two answers.
  terminal::TerminalAnswers answers;
  std::string input = "\x1b[?1;2c\x1b[6;19;9t";
  terminal::takeTerminalAnswers(input, answers);
  EXPECT_EQ(answers.attributesAnswers, 1);
  input = "x\x1b[?1;2c";
  terminal::takeTerminalAnswers(input, answers);
  EXPECT_EQ(answers.attributesAnswers, 2);
  EXPECT_EQ(answers.cell.width, 9);
  EXPECT_EQ(answers.cell.height, 19);
  EXPECT_EQ(input, "x");
}

TEST(TerminalAnswers, TheEnvironmentChoosesOrLeavesItToTheTerminal) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<terminal::GraphicsMode> mode;
  };
  using M = terminal::GraphicsMode;
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, std::nullopt},
      {{{"TERM", "xterm-kitty"}}, M::Kitty},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}}, M::Iterm},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, M::Iterm},
      {{{"TERM", "xterm-kitty"}, {"KAVALUNA_TERMINAL_GRAPHICS", "blocks"}}, M::Blocks},
      {{{"TERM", "xterm"}, {"KAVALUNA_TERMINAL_GRAPHICS", "sixel"}}, M::Sixel},
      {{{"TERM", "xterm"}, {"KAVALUNA_TERMINAL_GRAPHICS", "sextants"}}, M::Sextants},
      {{{"TERM", "xterm"}, {"KAVALUNA_TERMINAL_GRAPHICS", "iterm"}}, M::Iterm},
      {{{"TERM", "screen"}, {"TMUX", "/tmp/x"}, {"KAVALUNA_TERMINAL_GRAPHICS", "kitty"}}, M::Blocks},
      {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/x"}, {"KITTY_WINDOW_ID", "1"}}, std::nullopt},
      {{{"TERM", "xterm"}, {"KAVALUNA_TERMINAL_GRAPHICS", "pictures"}}, std::nullopt},
  };
  const std::vector<std::string> names = {
      "TERM", "TERM_PROGRAM", "LC_TERMINAL", "KITTY_WINDOW_ID", "TMUX", "KAVALUNA_TERMINAL_GRAPHICS"};
  std::map<std::string, std::optional<std::string>> saved;
  for (const auto& name : names)
    saved[name] = std::getenv(name.c_str()) ? std::optional<std::string>(std::getenv(name.c_str())) : std::nullopt;
  for (const Case& c : cases) {
    for (const auto& name : names) unsetenv(name.c_str());
    std::string described;
    for (const auto& [name, value] : c.env) {
      setenv(name.c_str(), value.c_str(), 1);
      described += name + "=" + value + " ";
    }
    EXPECT_EQ(terminal::graphicsModeFromEnvironment(), c.mode) << described;
  }
  for (const auto& [name, value] : saved) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  terminal::TerminalAnswers answers;
  EXPECT_EQ(terminal::graphicsModeFromAnswers(answers), terminal::GraphicsMode::Blocks);
  answers.sixel = true;
  EXPECT_EQ(terminal::graphicsModeFromAnswers(answers), terminal::GraphicsMode::Sixel);
}

}  // namespace
