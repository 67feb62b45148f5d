// The table of English texts: any table text is read or refused with a
// ConsoleError, and a text translated takes as many cells as it did, whether
// by a table read here or by the one built in. A 0xFF byte parts the table
// from the texts translated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/language.h"
#include "fuzz/check.h"

namespace {

void checkWidths(const console::TextTable& table, std::string_view text) {
  if (const auto english = table.translate(text))
    fuzz::check(english->size() == text.size(), "a translation is as wide as its Swedish");
  console::hasWords(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const console::TextTable builtIn = console::TextTable::english();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzz::pieces(input, '\xFF');
  for (std::size_t i = 1; i < parts.size(); ++i) checkWidths(builtIn, parts[i]);
  try {
    const console::TextTable table = console::TextTable::parse(parts.front());
    for (const auto& entry : table.entries()) {
      fuzz::check(entry.english.size() == entry.swedish.size(), "an entry's texts are as wide");
      fuzz::check(table.translate(entry.swedish) == entry.english, "a Swedish text in the table is its English");
    }
    for (std::size_t i = 1; i < parts.size(); ++i) checkWidths(table, parts[i]);
  } catch (const console::ConsoleError&) {
  }
  return 0;
}
