// The front ends' own words (titles, notes, the page's buttons) in each
// language, from data/words.txt, compiled in. The programs' texts are the
// console's business (console/language.h); these are the front ends'.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.h"

namespace common {

class WordTable {
 public:
  // The table's file: # lines and blank lines skipped; the first line heads
  // the columns ("key | sv | en"); then a key and its texts, "|" between.
  // Throws console::ConsoleError "words.txt line N: ..." for a line with
  // too many or too few fields, an empty or repeated key or language.
  static WordTable parse(std::string_view utf8);
  // The table built in from data/words.txt.
  static const WordTable& builtIn();

  // The text of `key` in `languageCode`; a missing or empty one falls back
  // to the first column's. Throws console::ConsoleError for a key the table
  // lacks (tests/words_test.cpp checks every key the code asks for).
  const std::string& text(std::string_view key, std::string_view languageCode) const;

  const std::vector<std::string>& languages() const { return languages_; }
  // Every key with its texts, a column a language (an empty text is missing).
  const std::map<std::string, std::vector<std::string>, std::less<>>& rows() const { return rows_; }

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::vector<std::string>, std::less<>> rows_;
};

// The built-in table's text of `key` in `language`.
const std::string& word(std::string_view key, console::Language language);

// A value for a text's placeholder: "{name}" in the text stands for `value`.
struct Filling {
  std::string_view name;
  std::string_view value;
};

// `text` with each "{name}" of `fillings` replaced by its value.
std::string filled(std::string_view text, std::initializer_list<Filling> fillings);

// The text of `key` in `language`, its placeholders filled.
std::string word(std::string_view key, console::Language language, std::initializer_list<Filling> fillings);

// The text of `key` in every language of the table, " — " between, its
// placeholders filled: what is said before, or regardless of, the run's
// language (the page's faults of its address, of a recording).
std::string everyWord(std::string_view key, std::initializer_list<Filling> fillings = {});

}  // namespace common
