/*
 * Inspects the state of a running program and gives back either an empty string or a sentence
 * naming the first broken rule. checkProgram finds out which program it has and passes its state
 * to the matching check, first copying it into a plain view for the grid and the towers. Each
 * check returns at its first failure, so later steps can rely on what earlier ones established,
 * such as a value being fit to use as an index. Nothing is kept between calls. The soak device
 * calls checkScreen first and checkProgram only if that found nothing, and throws whatever text
 * comes back as a SoakFault.
 */
#include "tools/soak/checks.h"

#include <cmath>
#include <set>
#include <sstream>

#include "programs/eight/eight.h"
#include "programs/skorvate/skorvate.h"
#include "programs/vovezu/vovezu.h"
#include "programs/zudor/zudor.h"

namespace soak {
namespace {

// The columns where TOWERS draws the discs of pegs 1, 2 and 3.
constexpr std::array<int, 4> kPegColumn = {0, 1, 27, 54};

// The lander's centre stays within these.
constexpr float kLeftWall = 4.0f, kRightWall = 315.0f, kCeiling = 4.0f, kFloor = 182.0f;

// The braces make a string of two characters, rank then suit; parentheses would select the
// constructor that takes a count and a character.
std::string cardText(const eight::Card& c) { return std::string{c.rank, c.suit}; }

// Streams the parts one after another with a fold expression, so text and numbers mix without
// conversions at the call.
template <typename... Parts>
std::string say(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

bool isField(int index) {
  const int row = zudor::rowOf(index);
  const int column = zudor::columnOf(index);
  return row >= zudor::kTopRow && row <= zudor::kBottomRow && column >= zudor::kFirstColumn &&
         column <= zudor::kLastColumn;
}

std::string checkEight(const eight::Eight& game) {
  // Between games (after the new-game settings, before the deal) nothing is on the table.
  if (game.tableCard.empty()) return {};
  constexpr int n = eight::kDeckSize;
  // The counts are tested before cardsInPlay() is called, so a bad count is reported with its
  // numbers and not as a wrong deck.
  if (game.playerHand.count < 0 || game.playerHand.count > n || game.computerHand.count < 0 ||
      game.computerHand.count > n || game.pileSize < 0 || game.pileSize > n || game.takenCount < 0 ||
      game.recordCount < 0 || game.recordCount > n)
    return say("EIGHT: counts out of range: hands ", game.playerHand.count, "/", game.computerHand.count, ", pile ",
               game.pileSize, " taken ", game.takenCount, ", played ", game.recordCount);
  return checkDeck(game.cardsInPlay());
}

// Index 0 is left at its initial 0 here and in emptyGrid, and checkGrid starts at 1 too.
GridView gridOf(const zudor::Zudor& game) {
  GridView view;
  for (int i = 1; i < zudor::kGridCells; ++i) view.cells[static_cast<std::size_t>(i)] = game.board.at(i);
  for (int c = zudor::kFirstColumn; c <= zudor::kLastColumn; ++c)
    view.columnTop[static_cast<std::size_t>(c)] = game.board.columnTop(c);
  view.moveCount = game.moveCount;
  return view;
}

// Rows and columns are indexed by disc number, the free rows by peg number 1 to 3.
TowerView towerOf(const towers::Towers& game) {
  TowerView view;
  view.discs = game.discsInPlay();
  view.row = game.discRows();
  view.column = game.discColumns();
  view.freeRow = game.pegFreeRows();
  view.moves = game.movesMade();
  return view;
}

}  // namespace

// Bad and repeated cards are reported while looping, so the size test at the end is what catches
// missing ones: 51 valid, different cards pass the loop and fail there.
std::string checkDeck(const std::vector<eight::Card>& cards) {
  std::set<std::pair<char, char>> seen;
  for (const eight::Card& c : cards) {
    if (eight::pipValue(c.rank) == 0 || c.suit < '3' || c.suit > '6')
      return say("EIGHT: no such card '", cardText(c), "' in play");
    if (!seen.insert({c.rank, c.suit}).second) return say("EIGHT: card ", cardText(c), " is in play twice");
  }
  if (cards.size() != static_cast<std::size_t>(eight::kDeckSize))
    return say("EIGHT: ", cards.size(), " cards in play instead of ", eight::kDeckSize);
  return {};
}

// A grid that passes checkGrid: each column's top is its bottom cell, and no pieces match the move
// count of 0.
GridView emptyGrid() {
  GridView view;
  for (int i = 1; i < zudor::kGridCells; ++i) view.cells[static_cast<std::size_t>(i)] = isField(i) ? 0 : zudor::kBorder;
  for (int c = zudor::kFirstColumn; c <= zudor::kLastColumn; ++c)
    view.columnTop[static_cast<std::size_t>(c)] = zudor::cellIndex(zudor::kBottomRow, c);
  return view;
}

std::string checkGrid(const GridView& grid) {
  std::array<int, 3> pieces{};
  for (int i = 1; i < zudor::kGridCells; ++i) {
    const int value = grid.cells[static_cast<std::size_t>(i)];
    if (!isField(i)) {
      if (value != zudor::kBorder) return say("ZUDOR: border cell ", i, " holds ", value);
      continue;
    }
    // Must come before the count below, which uses the value as an index into three counters.
    if (value < 0 || value > 2) return say("ZUDOR: field cell ", i, " holds ", value);
    ++pieces[static_cast<std::size_t>(value)];
  }
  for (int c = zudor::kFirstColumn; c <= zudor::kLastColumn; ++c) {
    const int top = grid.columnTop[static_cast<std::size_t>(c)];
    // The top is a field cell of the column, or the border cell above it when full.
    if (top < c || top > zudor::cellIndex(zudor::kBottomRow, c) || zudor::columnOf(top) != c)
      return say("ZUDOR: column ", c, " has its top at ", top);
    for (int row = zudor::kTopRow; row <= zudor::kBottomRow; ++row) {
      const int index = zudor::cellIndex(row, c);
      const bool filled = grid.cells[static_cast<std::size_t>(index)] != 0;
      // Indexes grow down a column, so cells after the top must be filled and the top and those
      // before it empty. With the top at the bottom row's cell, the whole column must be empty.
      if (filled != (index > top))
        return say("ZUDOR: column ", c, " (top ", top, ") has ", filled ? "a piece" : "a gap", " at row ", row);
    }
  }
  if (pieces[1] + pieces[2] != grid.moveCount)
    return say("ZUDOR: ", pieces[1] + pieces[2], " pieces on the field after ", grid.moveCount, " moves");
  if (std::abs(pieces[1] - pieces[2]) > 1)
    return say("ZUDOR: ", pieces[1], " pyramids against ", pieces[2], " sphinxes");
  return {};
}

std::string checkCube(const std::array<int, 65>& cells, int computerMoves) {
  int crosses = 0;
  int noughts = 0;
  for (int cell = 1; cell <= vovezu::kCellCount; ++cell) {
    const int value = cells[static_cast<std::size_t>(cell)];
    if (value == vovezu::kCross)
      ++crosses;
    else if (value == vovezu::kNought)
      ++noughts;
    else if (value != vovezu::kEmpty)
      return say("VOVEZU: cell ", cell, " holds ", value);
  }
  // Five crosses against four noughts pass, as do four against four; four against five or six
  // against four fail.
  if (crosses - noughts < 0 || crosses - noughts > 1)
    return say("VOVEZU: ", crosses, " crosses against ", noughts, " noughts");
  if (noughts - computerMoves < 0 || noughts - computerMoves > 1)
    return say("VOVEZU: ", noughts, " noughts after ", computerMoves, " computer moves");
  return {};
}

std::string checkTowers(const TowerView& view) {
  // The upper limit also keeps the disc numbers below inside the view's arrays.
  if (view.discs < 0 || view.discs > towers::kMaxDiscs) return say("TOWERS: ", view.discs, " discs");
  if (view.discs == 0) return {};       // no game has been set up yet
  const int floorRow = view.discs + 2;  // the lowest row a disc stands on
  // Entry 0 is a filler so that pegs can be indexed from 1.
  std::array<int, 4> expectedFree = {0, floorRow, floorRow, floorRow};
  // Largest disc first: each disc goes on top of what its peg holds so far.
  for (int d = view.discs; d >= 1; --d) {
    int peg = 0;
    for (int p = 1; p <= 3; ++p)
      if (view.column[static_cast<std::size_t>(d)] == kPegColumn[static_cast<std::size_t>(p)]) peg = p;
    if (peg == 0) return say("TOWERS: disc ", d, " stands at column ", view.column[static_cast<std::size_t>(d)]);
    const int row = view.row[static_cast<std::size_t>(d)];
    // Since larger discs were placed first, a matching row also proves the size order. With three
    // discs on peg 1 the floor row is 5, so disc 3 must be at row 5, disc 2 at 4 and disc 1 at 3,
    // leaving row 2 free.
    if (row != expectedFree[static_cast<std::size_t>(peg)])
      return say("TOWERS: disc ", d, " on peg ", peg, " at row ", row, " where row ",
                 expectedFree[static_cast<std::size_t>(peg)], " is its place");
    --expectedFree[static_cast<std::size_t>(peg)];
  }
  for (int p = 1; p <= 3; ++p)
    if (view.freeRow[static_cast<std::size_t>(p)] != expectedFree[static_cast<std::size_t>(p)])
      return say("TOWERS: peg ", p, " gives row ", view.freeRow[static_cast<std::size_t>(p)], " as free, not ",
                 expectedFree[static_cast<std::size_t>(p)]);
  // Moving n discs takes 2^n - 1 moves at the least: 7 for three discs.
  const int allMoves = (1 << view.discs) - 1;
  if (view.moves < 0 || view.moves > allMoves) return say("TOWERS: ", view.moves, " moves for ", view.discs, " discs");
  // A peg holding every disc has its free row at discs + 2 - discs, which is 2 whatever the number
  // of discs.
  if (view.discs > 0 && view.moves == allMoves && expectedFree[3] != 2)
    return say("TOWERS: all ", allMoves, " moves made but the tower is not on peg 3");
  return {};
}

std::string checkLander(float x, float y) {
  // Written as a negated "inside" test so that a NaN coordinate, for which every comparison is
  // false, is reported too.
  if (!(x >= kLeftWall && x <= kRightWall && y >= kCeiling && y <= kFloor))
    return say("SKORVATE: lander at (", x, ", ", y, "), outside the walls");
  return {};
}

std::string checkScreen(const console::Screen& screen) {
  const bool columnsFit = screen.mode == console::ScreenMode::Graphics ? screen.columns == console::kGraphicsColumns
                                                                       : screen.columns == 40 || screen.columns == 80;
  if (!columnsFit) return say("screen: ", screen.columns, " columns");
  // Rows and columns count from 1, and the cursor's right limit is the current column count, which
  // has just been checked.
  if (screen.cursorRow < 1 || screen.cursorRow > console::kRows || screen.cursorColumn < 1 ||
      screen.cursorColumn > screen.columns)
    return say("screen: cursor at row ", screen.cursorRow, ", column ", screen.cursorColumn);
  return {};
}

std::string checkProgram(const frame::Program& program) {
  // A pointer dynamic_cast gives null for another type, so a program that matches none of these
  // falls through to the empty result.
  if (const auto* game = dynamic_cast<const eight::Eight*>(&program)) return checkEight(*game);
  if (const auto* game = dynamic_cast<const zudor::Zudor*>(&program)) return checkGrid(gridOf(*game));
  if (const auto* game = dynamic_cast<const vovezu::Vovezu*>(&program))
    return checkCube(game->cells, game->computerMoves);
  if (const auto* game = dynamic_cast<const towers::Towers*>(&program)) return checkTowers(towerOf(*game));
  if (const auto* game = dynamic_cast<const skorvate::Skorvate*>(&program))
    return checkLander(game->landerX, game->landerY);
  return {};
}

}  // namespace soak
