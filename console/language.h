// The language the console shows the programs' texts in. The programs always
// write Swedish; in English the console looks each written text up in the
// table of English texts (data/english.txt, compiled in) and writes the
// English instead, which takes exactly as many cells as the Swedish.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace console {

enum class Language { Swedish, English };

// "sv" or "en"; nullopt for anything else.
std::optional<Language> parseLanguage(std::string_view code);
std::string_view languageCode(Language language);
// The language of a locale's name, as a locale variable holds it: "sv",
// "sv_SE", "sv_SE.UTF-8", "en_GB@euro"; nullopt for any other.
std::optional<Language> parseLocaleLanguage(std::string_view locale);

// Swedish texts (code page 437, as the programs write them) and their English.
//
// The table's file, UTF-8, one text a line, blank lines and # lines skipped:
//   sv "Välj:   Spela"        a text as a program writes it (between the first and last ")
//   en "Keys:   S=pla"        its English, as many characters wide
//   sv+ "Din tur, "           a lead: the program writes more after it (a name,
//   en+ "Your go, "           a number), which stays as it was written
//   label "9 Avsluta ..."     a label of the shipped GAMES.FIL: the only texts a
//   en "9 Quit the ..."       label file's text is shown in English by
class TextTable {
 public:
  struct Entry {
    std::string swedish;  // code page 437
    std::string english;
    bool lead = false;
    bool label = false;  // a label of the shipped label file
  };

  // Throws ConsoleError "english.txt line N: ..." for a line that does not
  // read, an English text wider or narrower than its Swedish, or a Swedish
  // text given twice.
  static TextTable parse(std::string_view utf8);
  // The table built into the program from data/english.txt.
  static TextTable english();

  // The English of a written text: the entry equal to it, else the longest
  // lead it starts with (followed by the rest as written); nullopt when none.
  std::optional<std::string> translate(std::string_view text) const;
  // The English of a text read from a label file: a shipped label's, else
  // nullopt (a label of one's own shows as written, whatever it says).
  std::optional<std::string> translateLabel(std::string_view text) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> exact_;  // Swedish -> index into entries_
  std::vector<std::size_t> leads_;                      // longest Swedish first
};

// True for a text a person reads as words: two letters in a row (code page
// 437 letters included), or three spaced out one blank apart. Single letters (keys), digits, blanks and box
// glyphs need no translation.
bool hasWords(std::string_view cp437);

// The text of data/english.txt (generated at build time).
std::string_view englishTableText();

}  // namespace console
