// The drawing-string interpreter: pen commands that move the graphics cursor
// and draw straight lines as it goes.
//
//   U D L R E F G H [n]   draw n pixels (1 without a number) up, down, left,
//                         right or along the four diagonals
//   M x,y                 draw to (x, y); a sign on x makes both offsets
//   B, N (in front)       move without drawing; draw and come back
//   C n                   colour n (0-3) from here on, also after the string
//
// A string is read whole before anything is drawn, so a malformed string
// leaves the screen and the pen as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "console/command_reader.h"
#include "console/graphics.h"
#include "console/graphics_raster.h"

namespace console {
namespace {

// Numbers and pen positions are 16-bit, like every number of the programs.
constexpr int kMaxNumber = 32767;
constexpr int kLastColour = 3;
constexpr std::int64_t kPenMin = -32768;
constexpr std::int64_t kPenMax = 32767;

struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

struct Stroke {
  Point from;
  Point to;
  int colour = 3;
};

struct Direction {
  char letter = 'U';
  int dx = 0;
  int dy = 0;
};

constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

const Direction* directionOf(char letter) {
  for (const Direction& direction : kDirections)
    if (direction.letter == letter) return &direction;
  return nullptr;
}

bool isMovement(char letter) { return letter == 'M' || directionOf(letter) != nullptr; }

// Reads one string into strokes, following the pen as it goes.
class Reader {
 public:
  Reader(std::string_view text, Point pen, int colour) : in_("drawing", text), pen_(pen), colour_(colour) {}

  void readAll() {
    while (true) {
      skipSeparators();
      if (in_.atEnd()) return;
      readCommand();
    }
  }

  const std::vector<Stroke>& strokes() const { return strokes_; }
  Point pen() const { return pen_; }
  int colour() const { return colour_; }

 private:
  // Departure: [malformed-strings] a malformed drawing string is a console error naming the string and the position
  [[noreturn]] void fail(std::size_t at, const std::string& what) const { in_.fail(at, what); }

  void skipSeparators() {
    while (in_.currentIs(' ') || in_.currentIs(';')) in_.advance();
  }
  bool signAhead() const { return in_.currentIs('+') || in_.currentIs('-'); }
  int readDigits() { return in_.readNumber("number", 0, kMaxNumber); }

  void rejectSign(char letter) {
    if (signAhead()) fail(in_.position(), std::string("a sign after ") + letter + " (signs belong to M only)");
  }

  void readCommand() {
    bool blind = false;
    bool returning = false;
    while (!in_.atEnd() && (in_.current() == 'B' || in_.current() == 'N')) {
      (in_.current() == 'B' ? blind : returning) = true;
      in_.advance();
      in_.skipBlanks();
    }
    const bool prefixed = blind || returning;
    if (in_.atEnd()) {
      if (prefixed) fail(in_.position(), "B or N without a movement after it");
      return;
    }
    const std::size_t letterPos = in_.position();
    const char letter = in_.current();
    if (prefixed && !isMovement(letter)) fail(letterPos, "B or N without a movement after it");
    in_.advance();
    in_.skipBlanks();
    if (letter == 'C') {
      rejectSign(letter);
      if (!in_.digitAhead()) fail(in_.position(), "C without a colour number");
      colour_ = in_.readNumber("colour", 0, kLastColour);
      return;
    }
    if (letter == 'M') return move(letterPos, readTarget(), blind, returning);
    const Direction* direction = directionOf(letter);
    if (direction == nullptr) fail(letterPos, "unknown command " + in_.quoted(letterPos));
    rejectSign(letter);
    const int steps = in_.digitAhead() ? readDigits() : 1;
    move(letterPos, {pen_.x + direction->dx * steps, pen_.y + direction->dy * steps}, blind, returning);
  }

  // "x,y" after M; a sign on x makes both numbers offsets from the pen.
  Point readTarget() {
    std::int64_t x = 0;
    const bool relative = readSigned(x);
    in_.skipBlanks();
    if (!in_.currentIs(',')) fail(in_.position(), "M without a comma between x and y");
    in_.advance();
    in_.skipBlanks();
    std::int64_t y = 0;
    readSigned(y);
    return relative ? Point{pen_.x + x, pen_.y + y} : Point{x, y};
  }

  // A number with an optional sign; tells whether it carried one.
  bool readSigned(std::int64_t& value) {
    bool negative = false;
    bool signed_ = false;
    if (signAhead()) {
      negative = in_.currentIs('-');
      signed_ = true;
      in_.advance();
    }
    if (!in_.digitAhead()) fail(in_.position(), "M without a number where one belongs");
    value = readDigits();
    if (negative) value = -value;
    return signed_;
  }

  void move(std::size_t at, Point target, bool blind, bool returning) {
    if (target.x < kPenMin || target.x > kPenMax || target.y < kPenMin || target.y > kPenMax)
      fail(at, "the pen would leave the range " + std::to_string(kPenMin) + " to " + std::to_string(kPenMax));
    if (!blind) strokes_.push_back({pen_, target, colour_});
    if (!returning) pen_ = target;
  }

  CommandReader in_;
  Point pen_;
  int colour_ = 3;
  std::vector<Stroke> strokes_;
};

}  // namespace

void drawString(Screen& screen, std::string_view commands) {
  Reader reader(commands, {screen.penX, screen.penY}, screen.penColour);
  reader.readAll();
  {
    raster::Plotter plotter(screen, reader.colour());
    for (const Stroke& stroke : reader.strokes()) {
      plotter.setColour(stroke.colour);
      plotter.line(stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
    }
  }
  // The pen either stands where it stood or has passed the range check, so
  // it fits an int.
  screen.penX = static_cast<int>(reader.pen().x);
  screen.penY = static_cast<int>(reader.pen().y);
  screen.penColour = reader.colour();
}

}  // namespace console
