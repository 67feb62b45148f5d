// The sequential field reader of text files: fields end at a comma or at the
// end of a line, leading blanks are skipped, and a field in double quotes may
// hold commas. A file that is valid UTF-8 is read as UTF-8; any other file as
// code page 437, as an old file would be. Fields come back as code page 437.
// A ^Z after the last text is an old editor's end mark.
#pragma once

#include <string>
#include <string_view>

namespace console {

class FieldReader {
 public:
  // `name` names the file in error messages.
  FieldReader(std::string_view bytes, std::string name);
  // Throws ConsoleError when the file cannot be read.
  static FieldReader fromFile(const std::string& path);

  // The next field as a number. Throws ConsoleError (naming the file, the
  // line and what is wrong) for a field that is not a number or at the end.
  double readNumber();
  // The next field as text. Throws ConsoleError at the end of the file or for
  // a field that is not text (a NUL byte). Codes 1-31 and 127 come
  // back as the glyphs they are; only a line end ends a field.
  std::string readText();
  bool atEnd() const;
  const std::string& name() const { return name_; }

 private:
  std::string nextField(const char* what);

  std::string text_;  // code page 437
  std::string name_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace console
