// A cursor over a command string, a music string or a drawing string: it
// reads commands upper-cased, skips blanks, reads numbers, and words every
// error alike, naming the kind of string, the string, what is wrong and
// where: "music string "O9C": octave 9 out of range 0-6 at position 2".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace console {

class CommandReader {
 public:
  CommandReader(std::string_view kind, std::string_view text) : kind_(kind), text_(text) {}

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  bool atEnd() const { return pos_ >= text_.size(); }
  std::size_t position() const { return pos_; }
  // The character at the reading position, upper-cased (not at the end).
  char current() const { return upper(text_[pos_]); }
  bool currentIs(char c) const { return !atEnd() && text_[pos_] == c; }
  bool digitAhead() const { return !atEnd() && isDigit(text_[pos_]); }
  void advance() { ++pos_; }

  // Moves past blanks; false at the end of the string.
  bool skipBlanks() {
    while (currentIs(' ')) ++pos_;
    return !atEnd();
  }
  // The next character after blanks, upper-cased, without taking it.
  std::optional<char> peek() {
    if (!skipBlanks()) return std::nullopt;
    return current();
  }

  // The digits at the reading position (at least one) as a number from
  // `min` to `max`; outside it, an error that names `what` and the digits as
  // written, however many there are.
  int readNumber(std::string_view what, int min, int max);

  // The character at `at` as messages show it: 'X'.
  std::string quoted(std::size_t at) const;
  [[noreturn]] void fail(std::size_t at, const std::string& what) const;

 private:
  std::string_view kind_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace console
