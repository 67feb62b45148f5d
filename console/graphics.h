// Drawing on the 320x200 graphics screen: points, Bresenham lines, boxes,
// ellipses, flood fill, images and drawing strings. Pixels off the screen are
// never written. The pen (Screen::penX/penY/penColour) is the graphics
// cursor and current colour that drawing strings start from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace console {

// A captured rectangle of colour indices.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row after row
};

enum class PutMode { Overwrite, Xor };

// Sets one pixel; the pen moves there and takes the colour.
void setPixel(Screen& screen, int x, int y, int colour);
// The colour at (x, y), -1 off the screen.
int pixelAt(const Screen& screen, int x, int y);
// A straight line, both ends included; the pen moves to (x2, y2) and takes the colour.
void drawLine(Screen& screen, int x1, int y1, int x2, int y2, int colour);
// A box outline, or filled; the pen moves to (x2, y2) and takes the colour.
void drawBox(Screen& screen, int x1, int y1, int x2, int y2, int colour, bool filled);
// An ellipse around (cx, cy): aspect = vertical / horizontal radius. With an
// aspect up to 1 `radius` is the horizontal radius, above 1 the vertical one.
void drawEllipse(Screen& screen, int cx, int cy, int radius, int colour, double aspect);
// Fills from (x, y) with `fillColour` up to pixels of `borderColour`. Starting
// on a border pixel fills nothing.
void floodFill(Screen& screen, int x, int y, int fillColour, int borderColour);
// The rectangle between two corners, both included (clipped to the screen).
Image captureImage(const Screen& screen, int x1, int y1, int x2, int y2);
// Puts an image with its top-left corner at (x, y); parts off the screen are
// left out. Two Xor puts at one place restore the screen.
void putImage(Screen& screen, int x, int y, const Image& image, PutMode mode);
// Interprets a drawing string from the pen. Throws ConsoleError naming the
// string and the position of a malformed command.
void drawString(Screen& screen, std::string_view commands);

}  // namespace console
