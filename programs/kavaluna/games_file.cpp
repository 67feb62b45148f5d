#include "programs/kavaluna/games_file.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "console/errors.h"
#include "console/quoted.h"
#include "console/using_format.h"

namespace kavaluna {
namespace {

// The count is a 16-bit whole number, like every count the programs keep.
constexpr double kLargestCount = std::numeric_limits<std::int16_t>::max();

std::string countText(double count) {
  std::string text = console::numberText(count);
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> readMenuLabels(console::FieldReader reader) {
  const std::string& path = reader.name();
  const double count = reader.readNumber();
  if (count < 0)
    throw console::ConsoleError(console::quoted(path) + ": the count of labels is negative (" + countText(count) + ")");
  if (count != std::floor(count))
    throw console::ConsoleError(console::quoted(path) + ": the count of labels is not a whole number (" +
                                countText(count) + ")");
  // Departure: [menu-count] a count that is not a whole number from 0 to 32767 is refused with a message naming the
  // file
  if (count > kLargestCount)
    throw console::ConsoleError(console::quoted(path) + ": the count of labels is too large (" + countText(count) +
                                ")");
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(count));
  for (int k = 1; k <= static_cast<int>(count); ++k) labels.push_back(reader.readText());
  return labels;
}

}  // namespace kavaluna
