// The piece images, drawn once on the title screen and captured, and the
// board drawn from them: every later change of a cell is one image put.
#include <utility>

#include "console/number_list.h"
#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

// The colour list: marker square, even square, odd square, pyramid, sphinx
// body, sphinx head, sphinx line, field frame. Under palette 1 with a blue
// background: 0 blue, 1 cyan, 2 magenta, 3 white.
console::NumberList<int> colourNumbers() { return {1, 1, 3, 0, 2, 0, 1, 2}; }

// The sphinx as pen offsets (dx, dy): 23 body segments, then 8 head segments.
// clang-format off
console::NumberList<int> outlineNumbers() {
  return {-3, 0,  -2, -1,  -3, 0,  -2, 2,  0, 4,  1, 1,  18, 0,  1, -1,  -1, -1,  -2, 0,  0, -3,  -1, -1,
          0, -1,  1, -1,  2, 0,  0, -2,  1, 0,  -1, -2,  0, -2,  -3, 0,  -3, 4,  0, 3,  -2, 0,
          2, 0,  2, -3,  1, -1,  2, 0,  -1, -1,  -3, 0,  -2, 1,  -1, 3};
}
// clang-format on
constexpr int kBodySegments = 23;
constexpr int kHeadSegments = 8;

constexpr char kPyramidOutline[] = "G10 R20 H10";

constexpr int kImageWidth = 23;
constexpr int kImageHeight = 21;
constexpr int kImageY = 100;  // the row of pixels the images are drawn at
constexpr int kPieceCentreY = 110;

// The field frame, one pixel larger on each side than the 7x7 cells.
constexpr int kFrameLeft = 76;
constexpr int kFrameTop = 23;
constexpr int kFrameRight = 244;
constexpr int kFrameBottom = 177;

struct Colours {
  int markerSquare = 0;
  int evenSquare = 0;
  int oddSquare = 0;
  int pyramid = 0;
  int sphinxBody = 0;
  int sphinxHead = 0;
  int sphinxLine = 0;
  int frame = 0;
};

Colours readColours() {
  console::NumberList<int> list = colourNumbers();
  Colours c;
  for (int* entry : {&c.markerSquare, &c.evenSquare, &c.oddSquare, &c.pyramid, &c.sphinxBody, &c.sphinxHead,
                     &c.sphinxLine, &c.frame})
    *entry = list.read();
  return c;
}

console::Image capture(console::Console& con, int x) {
  return con.getImage(x, kImageY, x + kImageWidth - 1, kImageY + kImageHeight - 1);
}

// Connected segments from the pen's last point, one offset pair each.
void followOutline(console::Console& con, console::NumberList<int>& offsets, int segments, int x, int y, int colour) {
  for (int i = 0; i < segments; ++i) {
    const int dx = offsets.read();
    const int dy = offsets.read();
    con.line(x, y, x + dx, y + dy, colour);
    x += dx;
    y += dy;
  }
}

}  // namespace

const console::Image& PieceImages::cell(int piece, bool even) const {
  switch (piece) {
    case kPyramid: return even ? pyramidEven : pyramidOdd;
    case kSphinx: return even ? sphinxEven : sphinxOdd;
    default: return even ? squareEven : squareOdd;
  }
}

void Zudor::buildImages() {
  const Colours colour = readColours();
  con.box(70, 100, 92, 120, colour.markerSquare, true);
  con.box(175, 100, 197, 120, colour.markerSquare, true);
  con.box(100, 100, 122, 120, colour.evenSquare, true);
  images.squareEven = capture(con, 100);
  con.box(130, 100, 152, 120, colour.oddSquare, true);
  images.squareOdd = capture(con, 130);
  con.putImage(205, kImageY, images.squareEven, console::PutMode::Xor);
  con.putImage(235, kImageY, images.squareOdd, console::PutMode::Xor);

  console::Image* const pyramids[] = {&images.pyramidMarker, &images.pyramidEven, &images.pyramidOdd};
  for (int i = 0; i < 3; ++i) {
    const int x = 30 * i + 81;
    const int y = kPieceCentreY;
    con.pset(x, y - 5, colour.pyramid);
    con.draw(kPyramidOutline);
    con.paint(x, y, colour.pyramid, colour.pyramid);
    *pyramids[i] = capture(con, 70 + 30 * i);
  }

  console::NumberList<int> outline = outlineNumbers();
  console::Image* const sphinxes[] = {&images.sphinxMarker, &images.sphinxEven, &images.sphinxOdd};
  for (int i = 0; i < 3; ++i) {
    const int x = 30 * i + 186;
    const int y = kPieceCentreY;
    outline.restore();
    con.pset(x, y + 1, colour.sphinxBody);
    followOutline(con, outline, kBodySegments, x, y + 1, colour.sphinxBody);
    con.paint(x, y + 4, colour.sphinxBody, colour.sphinxBody);
    con.pset(x + 2, y - 3, colour.sphinxHead);
    followOutline(con, outline, kHeadSegments, x + 2, y - 3, colour.sphinxHead);
    con.paint(x + 4, y - 5, colour.sphinxHead, colour.sphinxHead);
    con.pset(x - 7, y + 5, colour.sphinxLine);
    con.line(x - 7, y + 5, x - 4, y + 5, colour.sphinxLine);
    con.line(x - 4, y + 5, x - 3, y + 6, colour.sphinxLine);
    *sphinxes[i] = capture(con, 175 + 30 * i);
  }
}

void Zudor::drawBoard() {
  con.box(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, readColours().frame, true);
  for (int row = kTopRow; row <= kBottomRow; ++row)
    for (int column = kFirstColumn; column <= kLastColumn; ++column) drawCell(row, column, kEmpty);
}

void Zudor::drawCell(int row, int column, int piece) {
  const bool even = (row + column) % 2 == 0;
  con.putImage(cellX(column), cellY(row), images.cell(piece, even), console::PutMode::Overwrite);
}

void Zudor::toggleColumnMarker(int column) {
  con.putImage(cellX(column), kMarkerY, images.marker(sideToMove), console::PutMode::Xor);
}

}  // namespace zudor
