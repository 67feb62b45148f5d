// ZUDOR: drop-four on a 7x7 field in the four-colour graphics mode, against
// the computer (which plays the pyramid) or between two players.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/graphics.h"
#include "frame/capitals.h"
#include "frame/program.h"
#include "programs/zudor/board.h"

namespace zudor {

enum class MatchState { On, Over };
enum class Opponent { None = 0, Computer = 1, Player = 2 };

// The eight 23x21 images every cell and marker is put from; built once, on
// the title screen.
struct PieceImages {
  console::Image squareEven;
  console::Image squareOdd;
  console::Image pyramidMarker;
  console::Image pyramidEven;
  console::Image pyramidOdd;
  console::Image sphinxMarker;
  console::Image sphinxEven;
  console::Image sphinxOdd;

  const console::Image& cell(int piece, bool even) const;
  const console::Image& marker(int side) const { return side == kPyramid ? pyramidMarker : sphinxMarker; }
};

// Where a cell's image stands on the screen (its top-left pixel).
constexpr int cellX(int column) { return 24 * column + 29; }
constexpr int cellY(int row) { return 22 * row - 20; }
inline constexpr int kMarkerY = 1;
// The text row of the turn line below the field.
inline constexpr int kTurnRow = 24;

// The three short tunes.
inline constexpr char kPromptTune[] = "O3L8CEGB-";
inline constexpr char kErrorTune[] = "T255 O3 C8 < C8";
inline constexpr char kDropTune[] = "T255 O3 L16 CGCG";

class Zudor final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // Start-up after the launch check: graphics screen, capitals, title, images.
  void startUp();
  void showTitle();

  // Board and dropping.
  void buildImages();
  void drawBoard();
  void drawCell(int row, int column, int piece);
  void toggleColumnMarker(int column);
  // The field in words, column by column from the bottom, whose move it is
  // and the marker's column (0: none), for a screen reader.
  void describeField(int markerColumn);
  void readHumanColumn();
  void dropPiece();
  void checkFour();

  // The computer's move.
  void chooseComputerColumn();

  // Match flow.
  void playMatch();
  void chooseOpponent();
  void askStartingSide();
  void askNames();
  void showTurnText();
  void showResult();
  void playEndTune();
  char askYesNo();
  [[noreturn]] void farewell();

  // Program-wide state, open to the tests.
  Board board;
  PieceImages images;
  int moveCount = 0;
  MatchState matchState = MatchState::On;
  int matchWinner = 0;
  int sideToMove = kPyramid;
  int chosenColumn = 5;
  int landingCell = 0;

  Opponent opponentKind = Opponent::None;
  int firstPlayer = kPyramid;
  std::array<std::string, 3> playerNames{};   // [1] and [2]
  std::array<std::string, 3> turnMessages{};  // [1] and [2]
  char answerKey = 'N';

 private:
  frame::CapitalsRequirement capitals;
  std::int16_t capitalsShown = 0;
};

// A text of the program's screens at its text position.
struct PlacedText {
  int row;
  int column;
  const char* text;  // UTF-8
};
void placeText(console::Console& con, const PlacedText& placed);

// A text's first column when centred on `centre` (rounded half up).
int centredColumn(double centre, std::size_t length);

}  // namespace zudor
