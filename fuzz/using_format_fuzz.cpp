// Formatted writes: the first line is the template, each further line a
// value, a number when it starts with "N" (read by strtod, so "Ninf",
// "N1e300" and "N0x1p-149" come through) and a text otherwise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/using_format.h"
#include "fuzz/check.h"

namespace {

// Where the first field starts: output stops there when no value is left.
std::size_t firstField(std::string_view templ) {
  for (std::size_t i = 0; i < templ.size(); ++i) {
    const char c = templ[i];
    if (c == '#' || c == '&' || c == '!' || (c == '+' && i + 1 < templ.size() && templ[i + 1] == '#')) return i;
  }
  return templ.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto lines = fuzz::pieces(input, '\n');
  const std::string_view templ = lines.front();
  std::vector<console::UsingValue> values;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with('N')) {
      const double number = std::strtod(std::string(line.substr(1)).c_str(), nullptr);
      values.emplace_back(number);
      if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
        const std::string text = console::numberText(number);
        fuzz::check(text.size() >= 3 && (text.front() == ' ' || text.front() == '-') && text.back() == ' ',
                    "a plain number is a sign place, digits and a blank");
      }
    } else {
      values.emplace_back(std::string(line));
    }
  }
  fuzz::check(console::formatUsing(templ, {}) == templ.substr(0, firstField(templ)),
              "without values the output stops at the first field");
  try {
    console::formatUsing(templ, values);
  } catch (const console::ConsoleError&) {
  }
  return 0;
}
