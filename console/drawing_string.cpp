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
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/graphics.h"
#include "console/graphics_raster.h"

namespace console {
namespace {

// Numbers and pen positions are 16-bit, like every number of the programs.
constexpr int kMaxNumber = 32767;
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
  Reader(std::string_view text, Point pen, int colour) : text_(text), pen_(pen), colour_(colour) {}

  void readAll() {
    while (true) {
      skipSeparators();
      if (atEnd()) return;
      readCommand();
    }
  }

  const std::vector<Stroke>& strokes() const { return strokes_; }
  Point pen() const { return pen_; }
  int colour() const { return colour_; }

 private:
  // Departure: [malformed-strings] a malformed drawing string is a console error naming the string and the position
  [[noreturn]] void fail(std::size_t at, const std::string& what) const {
    const std::string where = at >= text_.size() ? "at the end" : "at position " + std::to_string(at + 1);
    throw ConsoleError("drawing string \"" + toUtf8(text_) + "\": " + what + " " + where);
  }

  bool atEnd() const { return pos_ >= text_.size(); }
  char current() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_]))); }
  void skipBlanks() {
    while (!atEnd() && text_[pos_] == ' ') ++pos_;
  }
  void skipSeparators() {
    while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
  }
  bool digitAhead() const { return !atEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])); }

  // Digits at the reading position, up to kMaxNumber.
  int readDigits() {
    const std::size_t start = pos_;
    int value = 0;
    while (digitAhead()) {
      value = value * 10 + (text_[pos_] - '0');
      if (value > kMaxNumber) fail(start, "number larger than " + std::to_string(kMaxNumber));
      ++pos_;
    }
    return value;
  }

  void rejectSign(char letter) {
    if (!atEnd() && (text_[pos_] == '+' || text_[pos_] == '-'))
      fail(pos_, std::string("a sign after ") + letter + " (signs belong to M only)");
  }

  void readCommand() {
    bool blind = false;
    bool returning = false;
    while (!atEnd() && (current() == 'B' || current() == 'N')) {
      (current() == 'B' ? blind : returning) = true;
      ++pos_;
      skipBlanks();
    }
    const bool prefixed = blind || returning;
    if (atEnd()) {
      if (prefixed) fail(pos_, "B or N without a movement after it");
      return;
    }
    const std::size_t letterPos = pos_;
    const char letter = current();
    if (prefixed && !isMovement(letter)) fail(letterPos, "B or N without a movement after it");
    ++pos_;
    skipBlanks();
    if (letter == 'C') {
      rejectSign(letter);
      if (!digitAhead()) fail(pos_, "C without a colour number");
      const std::size_t numberPos = pos_;
      const int colour = readDigits();
      if (colour > 3) fail(numberPos, "colour " + std::to_string(colour) + " outside 0 to 3");
      colour_ = colour;
      return;
    }
    if (letter == 'M') return move(letterPos, readTarget(), blind, returning);
    const Direction* direction = directionOf(letter);
    if (direction == nullptr) fail(letterPos, std::string("unknown command ") + describe(text_[letterPos]));
    rejectSign(letter);
    const int steps = digitAhead() ? readDigits() : 1;
    move(letterPos, {pen_.x + direction->dx * steps, pen_.y + direction->dy * steps}, blind, returning);
  }

  // "x,y" after M; a sign on x makes both numbers offsets from the pen.
  Point readTarget() {
    std::int64_t x = 0;
    const bool relative = readSigned(x);
    skipBlanks();
    if (atEnd() || text_[pos_] != ',') fail(pos_, "M without a comma between x and y");
    ++pos_;
    skipBlanks();
    std::int64_t y = 0;
    readSigned(y);
    return relative ? Point{pen_.x + x, pen_.y + y} : Point{x, y};
  }

  // A number with an optional sign; tells whether it carried one.
  bool readSigned(std::int64_t& value) {
    bool negative = false;
    bool signed_ = false;
    if (!atEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_] == '-';
      signed_ = true;
      ++pos_;
    }
    if (!digitAhead()) fail(pos_, "M without a number where one belongs");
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

  static std::string describe(char c) {
    const std::string glyph = toUtf8(std::string_view(&c, 1));
    return "\"" + glyph + "\"";
  }

  std::string_view text_;
  std::size_t pos_ = 0;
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
