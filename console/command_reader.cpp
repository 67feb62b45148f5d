/*
 * Turns digits into range-checked numbers and words the errors; readNumber reports through fail,
 * which throws ConsoleError and so never returns to the caller.
 */
#include "console/command_reader.h"

#include "console/cp437.h"
#include "console/errors.h"

namespace console {

// With max 6, "123" stops growing at 12, which is already out of range, while the loop still
// passes the remaining digits so that the message can quote them all.
int CommandReader::readNumber(std::string_view what, int min, int max) {
  const std::size_t start = pos_;
  long value = 0;
  for (; digitAhead(); ++pos_) {
    // Past `max` the value stops growing, so no run of digits overflows it.
    if (value <= max) value = value * 10 + (text_[pos_] - '0');
  }
  if (value < min || value > max)
    fail(start, std::string(what) + " " + std::string(text_.substr(start, pos_ - start)) + " out of range " +
                    std::to_string(min) + "-" + std::to_string(max));
  return static_cast<int>(value);
}

std::string CommandReader::quoted(std::size_t at) const {
  std::string text(1, '\'');
  text += toUtf8(text_.substr(at, 1));
  text += '\'';
  return text;
}

void CommandReader::fail(std::size_t at, const std::string& what) const {
  const std::string where = at >= text_.size() ? "at the end" : "at position " + std::to_string(at + 1);
  throw ConsoleError(std::string(kind_) + " string \"" + toUtf8(text_) + "\": " + what + " " + where);
}

}  // namespace console
