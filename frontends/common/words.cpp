/*
 * Parses the word table, looks up texts by key and language, and fills their placeholders.
 * WordTable::parse() takes the first line that is neither blank nor a # line as the languages and
 * holds the rows after it to the same width, so text() can index a row by its language's column.
 * word() and everyWord() read the built-in table, and filled() puts in the values.
 */
#include "frontends/common/words.h"

#include <algorithm>

#include "console/errors.h"

namespace common {

std::string_view wordTableText();  // generated from data/words.txt

namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> fields(std::string_view line) {
  std::vector<std::string> out;
  while (true) {
    // Without a bar left, npos makes substr take the whole rest, so even an empty line gives one
    // field; "a||c" gives three, the middle one empty.
    const std::size_t bar = line.find('|');
    out.emplace_back(trimmed(line.substr(0, bar)));
    if (bar == std::string_view::npos) return out;
    line.remove_prefix(bar + 1);
  }
}

}  // namespace

WordTable WordTable::parse(std::string_view utf8) {
  WordTable table;
  bool headed = false;
  int number = 0;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    const std::string_view line = trimmed(utf8.substr(0, end));
    utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
    // Skipped lines count too, so a fault names the line as the file has it.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto fault = [&](const std::string& what) {
      return console::ConsoleError(std::string("words.txt line ") + std::to_string(number) + ": " + what);
    };
    std::vector<std::string> row = fields(line);
    if (!headed) {
      if (row.size() < 2 || row.front() != "key") throw fault("the first line heads the columns: key | sv | en");
      table.languages_.assign(row.begin() + 1, row.end());
      for (std::size_t i = 0; i < table.languages_.size(); ++i) {
        if (table.languages_[i].empty()) throw fault("a column without a language");
        if (std::count(table.languages_.begin(), table.languages_.end(), table.languages_[i]) > 1)
          throw fault("the language " + table.languages_[i] + " twice");
      }
      headed = true;
      continue;
    }
    // Two languages need three fields, the key and two texts; a missing text still needs its bar.
    if (row.size() != table.languages_.size() + 1)
      throw fault(std::to_string(row.size()) + " fields, not " + std::to_string(table.languages_.size() + 1));
    if (row.front().empty()) throw fault("a text without a key");
    std::string key = std::move(row.front());
    row.erase(row.begin());
    // The key is copied into the map, not moved, because the fault still names it.
    if (!table.rows_.emplace(key, std::move(row)).second) throw fault("the key " + key + " twice");
  }
  if (!headed) throw console::ConsoleError("words.txt: no line heads the columns");
  return table;
}

const WordTable& WordTable::builtIn() {
  // Parsed at the first call and kept until the program ends, so references that text() returns
  // from it stay good. If parsing throws, the next call parses again.
  static const WordTable table = parse(wordTableText());
  return table;
}

const std::string& WordTable::text(std::string_view key, std::string_view languageCode) const {
  const auto row = rows_.find(key);
  if (row == rows_.end()) throw console::ConsoleError(std::string("words.txt has no text ").append(key));
  const auto column = std::find(languages_.begin(), languages_.end(), languageCode);
  // An unknown language takes column 0. The same column stands in below for an empty text, and is
  // returned even if empty itself.
  const std::size_t index = column == languages_.end() ? 0 : static_cast<std::size_t>(column - languages_.begin());
  const std::string& shown = row->second[index];
  return shown.empty() ? row->second.front() : shown;
}

const std::string& word(std::string_view key, console::Language language) {
  return WordTable::builtIn().text(key, console::languageCode(language));
}

std::string filled(std::string_view text, std::initializer_list<Filling> fillings) {
  std::string out(text);
  for (const Filling& filling : fillings) {
    // The search resumes after the inserted value, so a value holding its own placeholder cannot
    // loop for ever. A later filling does look inside values put in earlier.
    const std::string placeholder = std::string("{").append(filling.name).append("}");
    for (std::size_t at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + filling.value.size()))
      out.replace(at, placeholder.size(), filling.value);
  }
  return out;
}

std::string word(std::string_view key, console::Language language, std::initializer_list<Filling> fillings) {
  return filled(word(key, language), fillings);
}

std::string everyWord(std::string_view key, std::initializer_list<Filling> fillings) {
  const WordTable& table = WordTable::builtIn();
  std::string out;
  for (const std::string& language : table.languages()) {
    if (!out.empty()) out += " — ";
    out += filled(table.text(key, language), fillings);
  }
  return out;
}

}  // namespace common
