#include "console/field_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/quoted.h"
#include "console/regular_file.h"

namespace console {
namespace {

constexpr char kEndOfFile = '\x1A';  // ^Z: an old editor's end of the text
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Optional sign, digits, optional fraction; nothing else.
bool isDecimalNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  return digits > 0 && i == s.size();
}

// An old editor ends its text with ^Z, perhaps padded with more of them; a
// ^Z with text after it is the glyph of code 26 in a field.
std::string_view withoutEndMark(std::string_view bytes) {
  // Departure: [label-glyphs] a ^Z with text after it is a glyph of a label, not the end of the file
  const std::size_t lastText = bytes.find_last_not_of("\x1A\r\n");
  const std::size_t mark = bytes.find(kEndOfFile, lastText == std::string_view::npos ? 0 : lastText + 1);
  return bytes.substr(0, mark);
}

}  // namespace

FieldReader::FieldReader(std::string_view bytes, std::string name) : name_(std::move(name)) {
  bytes = withoutEndMark(bytes);
  // Editors that write UTF-8 often put a byte-order mark first; it is no part
  // of the first field.
  // Departure: [games-file-utf8] a UTF-8 file is read as UTF-8 and its byte-order mark skipped; any other file as code
  // page 437
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  if (!isValidUtf8(bytes)) {
    text_ = std::string(bytes);
    return;
  }
  // The conversion would turn DEL into "?"; keep it as code 127, as in an
  // old file.
  for (std::size_t start = 0;;) {
    const std::size_t del = bytes.find('\x7F', start);
    text_ += toCp437(bytes.substr(start, del == std::string_view::npos ? del : del - start));
    if (del == std::string_view::npos) break;
    text_.push_back('\x7F');
    start = del + 1;
  }
}

FieldReader FieldReader::fromFile(const std::string& path) {
  return FieldReader(readRegularFile(path, kLargestGamesFile), path);
}

bool FieldReader::atEnd() const { return pos_ >= text_.size(); }

std::string FieldReader::nextField(const char* /*what*/) {
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  if (atEnd()) {
    // A last line with its line end is still that line, not the next one.
    const bool afterLineEnd = !text_.empty() && isLineEnd(text_.back());
    const int endLine = afterLineEnd ? line_ - 1 : line_;
    throw ConsoleError(quoted(name_) + ": fewer fields than expected (ended at line " +
                       std::to_string(endLine < 1 ? 1 : endLine) + ")");
  }
  std::string field;
  if (text_[pos_] == '"') {
    ++pos_;
    // An unclosed quote ends with its line, so one stray quote cannot swallow
    // the rest of the file.
    while (pos_ < text_.size() && text_[pos_] != '"' && !isLineEnd(text_[pos_])) field.push_back(text_[pos_++]);
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
  } else {
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) field.push_back(text_[pos_++]);
    while (!field.empty() && isBlank(field.back())) field.pop_back();
  }
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else {
      if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
      ++line_;
    }
  }
  return field;
}

double FieldReader::readNumber() {
  const int line = line_;
  const std::string field = nextField("a number");
  if (!isDecimalNumber(field)) {
    throw ConsoleError(quoted(name_) + " line " + std::to_string(line) + ": \"" + quoted(toUtf8(field)) +
                       "\" is not a number");
  }
  return std::strtod(field.c_str(), nullptr);
}

std::string FieldReader::readText() {
  const int line = line_;
  std::string field = nextField("a text");
  // Codes 1-31 and 127 are glyphs of the code page (an old label file may
  // hold a heart or a note); only NUL marks a file that is not text.
  if (field.find('\0') != std::string::npos) {
    throw ConsoleError(quoted(name_) + " line " + std::to_string(line) + ": not a text line");
  }
  return field;
}

}  // namespace console
