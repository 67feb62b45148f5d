// The pictures: the animated title with its raised logo, the four oblique
// boards of the game screen, and the marks drawn in the cells.
#include "programs/vovezu/vovezu.h"

namespace vovezu {
namespace {

// Sets background play and the tempo for the tunes that follow.
constexpr char kTitleStart[] = "MBT180";
constexpr char kTune1[] = "MBO2L4CF.L8GAB-O3L4CO2AO3CO2B-GEL2FL4CF.L8GAB-O3L4CO2AO3CO2B-GEL2F";
constexpr std::array<const char*, 3> kPassTunes = {
    "MBO2L4FL2B-O3L4DO2B-O3DDO2FAO3CO2AO3CCO2CEGCEGO3CCCO2L2A",
    "MBO2L4FL2B-O3L4DO2B-O3DDO2FAO3CO2AO3CCO2CEGCEGO3CO2B-GL2FP4",
    "MBO2L4CEGCEGO3CO2B-GL2FP4",
};
constexpr char kFanfare[] = "MBT180MSO2L12CCCL8EGO3L4CL12O2GO3CO2GO3CO2GL4O3E";

// "3-D" as raised block letters, each string going on from where the last ended.
constexpr std::array<const char*, 5> kLogo = {
    "c1bl90bu30r30f3d20g3f3d25g3l30u5r24e3u21l25u5r25u20l27u3",
    "br60bd30r40u4l40d4bu4br60nu25d28r30e4u45h4l30bu4r32f7d47",
    "g7l36u61r4c2bl120bd2e15r25f3d32g3f3d19g9u24h3e3u20h4l29",
    "br59bd26e15r36d9g10u4l40",
    "bu29br55e15r34f7d60g11l8e7u49h7l35",
};

struct Fill {
  int x = 0;
  int y = 0;
  int colour = 0;
};
// The faces of the letters (colour 1) and their sides and tops (colour 2).
constexpr std::array<Fill, 6> kLogoFills = {
    {{110, 100, 2}, {100, 110, 1}, {150, 99, 1}, {150, 82, 2}, {187, 82, 1}, {230, 70, 2}}};

constexpr int kLogoLeft = 65;
constexpr int kLogoTop = 45;
constexpr int kLogoRight = 250;
constexpr int kLogoBottom = 133;
constexpr int kAnimationStep = 15;
constexpr int kAnimationPasses = 3;

constexpr int kLineColour = 3;
constexpr int kBoardColour = 2;
constexpr int kBoardDepth = 32;
constexpr std::array<int, 4> kBoardTops = {10, 50, 90, 130};

struct Label {
  int row = 1;
  int column = 1;
  const char* text = "";
};
// Column numbers, the row numbers of board 1 stepping down and left like
// its rows, and the board numbers.
constexpr std::array<Label, 9> kBoardLabels = {{
    {1, 22, "1   2   3   4"},
    {2, 18, "1"},
    {3, 16, "2"},
    {4, 14, "3"},
    {5, 12, "4"},
    {3, 37, "[1]"},
    {8, 37, "[2]"},
    {13, 37, "[3]"},
    {18, 37, "[4]"},
}};

constexpr int kNoughtBlinks = 15;
// The nought is drawn and wiped in turn; each drawing shows this long, so
// that the blinking can be seen.
// Departure: [vovezu-blink] each drawing of the blinking nought shows 0.02 s, so the blink can be seen on a fast
// machine
constexpr double kBlinkPhaseSeconds = 0.02;
constexpr int kMarkRadius = 8;
constexpr double kNoughtAspect = 0.36;
constexpr double kRingAspect = 0.2;

struct Corner {
  int x = 0;
  int y = 0;
};

// The top-left corner of a cell on the game screen, from which its marks are drawn.
Corner cornerOf(int cell) {
  const Coordinates at = coordinatesOf(cell);
  return {160 + 28 * (at.column - 1) - 16 * (at.row - 1), 10 + 40 * (at.board - 1) + 8 * (at.row - 1)};
}

}  // namespace

void Vovezu::titlePicture() {
  for (const char* part : kLogo) con.draw(part);
  for (const Fill& fill : kLogoFills) con.paint(fill.x, fill.y, fill.colour, fill.colour);
  con.locate(22, 5, false);
  con.print(" 3 - Dimensionellt Luffarschack", false);
  drawBoardAt(5, true);
}

void Vovezu::title() {
  titleShown = true;
  con.playMusic(kTitleStart);
  titlePicture();
  const console::Image logo = con.getImage(kLogoLeft, kLogoTop, kLogoRight, kLogoBottom);
  con.playMusic(kTune1);
  con.putImage(kLogoLeft, kLogoTop, logo, console::PutMode::Xor);

  // Each pass shows the logo stepping up to the right and takes the upper
  // copies away again on the way back; the tunes set the pace.
  int x = kLogoLeft;
  int y = kLogoTop + 20;
  for (int pass = 0; pass < kAnimationPasses; ++pass) {
    for (int i = 0; i < 3; ++i) {
      con.putImage(x, y, logo, console::PutMode::Xor);
      x += kAnimationStep;
      y -= kAnimationStep;
    }
    x -= kAnimationStep;
    y += kAnimationStep;
    con.playMusic(kPassTunes[static_cast<std::size_t>(pass)]);
    for (int i = 0; i < 2; ++i) {
      con.putImage(x, y, logo, console::PutMode::Xor);
      x -= kAnimationStep;
      y += kAnimationStep;
    }
  }
  con.playMusic(kTune1);
  con.cls();
}

void Vovezu::gameScreen() {
  con.setGraphicsMode();
  con.cls();
  con.graphicsColor(1, 0);
  for (const int top : kBoardTops) drawBoardAt(top, true);
  for (const Label& label : kBoardLabels) {
    con.locate(label.row, label.column, false);
    con.print(label.text);
  }
  describeBoards();
}

void Vovezu::drawBoardAt(int top, bool painted) {
  const int bottom = top + kBoardDepth;
  con.line(160, top, 272, top, kLineColour);
  con.line(272, top, 205, bottom, kLineColour);
  con.line(205, bottom, 95, bottom, kLineColour);
  con.line(95, bottom, 160, top, kLineColour);
  if (painted) con.paint(161, top + 1, kBoardColour, kLineColour);
  for (const int x : {188, 216, 244}) con.line(x, top, x - 65, bottom, kLineColour);
  con.line(143, top + 8, 255, top + 8, kLineColour);
  con.line(126, top + 16, 238, top + 16, kLineColour);
  con.line(110, top + 24, 222, top + 24, kLineColour);
}

void Vovezu::drawMark(int cell, MarkKind kind) {
  const auto [x, y] = cornerOf(cell);
  switch (kind) {
    case MarkKind::Cross:
      con.line(x, y, x + 11, y + 8, kLineColour);
      con.line(x - 16, y + 8, x + 27, y, kLineColour);
      break;
    case MarkKind::Nought:
      // Drawn last in colour 0, the nought stays as a hole in the painted cell.
      for (int blink = 0; blink < kNoughtBlinks; ++blink) {
        con.graphicsColor(std::nullopt, 0);
        con.circle(x + 5, y + 4, kMarkRadius, 1, kNoughtAspect);
        con.sleep(kBlinkPhaseSeconds);
        con.circle(x + 5, y + 4, kMarkRadius, 0, kNoughtAspect);
        con.sleep(kBlinkPhaseSeconds);
      }
      break;
    case MarkKind::WinningRing:
      con.playMusic(kFanfare);
      con.graphicsColor(std::nullopt, 1);
      con.circle(x + 5, y + 4, kMarkRadius, 0, kRingAspect);
      break;
  }
  describeBoards();
}

void Vovezu::markWinningLine() {
  for (const int cell : winningLine(winLine)) drawMark(cell, MarkKind::WinningRing);
}

}  // namespace vovezu
