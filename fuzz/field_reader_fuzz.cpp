// The sequential field reader on a file's bytes. The first byte chooses,
// bit by bit, whether each field is read as a number or as a text; fields are
// read until an error or the end, as a program reads a data file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/field_reader.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pattern = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  console::FieldReader reader(bytes, "FUZZ.FIL");
  // A field takes at least one byte of the file, its comma or line end,
  // except the last; more fields than that means a read that took nothing.
  const std::size_t mostFields = bytes.size() + 1;
  for (std::size_t field = 0;; ++field) {
    fuzz::check(field <= mostFields, "every field read moves on through the file");
    const bool number = (pattern >> (field % 8)) & 1;
    try {
      if (number) {
        fuzz::check(!std::isnan(reader.readNumber()), "a number field is a number");
      } else {
        for (const char c : reader.readText()) {
          const auto code = static_cast<unsigned char>(c);
          fuzz::check(code != 0 && c != '\r' && c != '\n', "a text field holds no NUL and no line end");
        }
      }
    } catch (const console::ConsoleError& error) {
      fuzz::check(std::string_view(error.what()).starts_with("FUZZ.FIL"), "a read error names the file");
      return 0;
    }
  }
}
