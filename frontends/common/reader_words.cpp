/*
 * Finds the reader's words in the word table and puts Swedish descriptions into English word by
 * word. A description is cut into runs of letters and runs of everything else; each letter run is
 * looked up by its Swedish in a map made once from the table, and whatever is not found passes
 * through unchanged, so spacing and numbers survive.
 */
#include "frontends/common/reader_words.h"

#include <array>
#include <cctype>
#include <map>

#include "frontends/common/words.h"

namespace common {
namespace {

// The table's keys, in the order of ReaderWord.
constexpr std::array<const char*, 12> kWordKeys = {
    "reader_marker_under", "reader_marker", "reader_blinking", "reader_letters_in",        "reader_hearts",
    "reader_diamonds",     "reader_clubs",  "reader_spades",   "reader_nothing_described", "reader_screen_empty",
    "reader_nothing_yet",  "reader_on",
};

constexpr std::string_view kColourKey = "reader_colour_";
constexpr std::string_view kDescribedKey = "described_";

// Bytes from 0x80 up are the pieces of UTF-8 characters outside ASCII, so "röd" stays one word
// instead of breaking at the ö.
bool isWordByte(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

// Small letters of ASCII and of å ä ö.
std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Each of these letters takes two bytes in either case, so a replacement keeps the length, and
  // the search can go on from the same place since the small letter no longer matches.
  for (const auto& [big, small] : {std::pair{"Å", "å"}, {"Ä", "ä"}, {"Ö", "ö"}})
    for (std::size_t at = out.find(big); at != std::string::npos; at = out.find(big, at)) out.replace(at, 2, small);
  return out;
}

// The key of a Swedish description word (any case), or none.
const std::string* lookUp(std::string_view word) {
  // The described_ rows by their Swedish, once.
  static const std::map<std::string, std::string, std::less<>> bySwedish = [] {
    // Keyed by the row's first text as it stands, while the word sought is made small first, so a
    // row is found only if its Swedish is in small letters. When two rows share the Swedish,
    // emplace keeps the first.
    std::map<std::string, std::string, std::less<>> keys;
    for (const auto& [key, texts] : WordTable::builtIn().rows())
      if (key.starts_with(kDescribedKey)) keys.emplace(texts.front(), key);
    return keys;
  }();
  const auto found = bySwedish.find(lower(word));
  return found == bySwedish.end() ? nullptr : &found->second;
}

// Calls `each(word, isWord)` for the runs of letters and of everything else.
template <typename Each>
void splitWords(std::string_view text, Each each) {
  // "Röd 3" gives "Röd" as a word and then " 3" as one run of the rest.
  std::size_t i = 0;
  while (i < text.size()) {
    const bool word = isWordByte(static_cast<unsigned char>(text[i]));
    std::size_t j = i;
    while (j < text.size() && isWordByte(static_cast<unsigned char>(text[j])) == word) ++j;
    each(text.substr(i, j - i), word);
    i = j;
  }
}

}  // namespace

std::string_view readerWord(ReaderWord word, console::Language language) {
  // The enumerator's number is the index, so a new ReaderWord needs its key at the same place in
  // kWordKeys.
  return common::word(kWordKeys[static_cast<std::size_t>(word)], language);
}

std::string_view colourName(int colour, console::Language language) {
  // Only the low four bits count: 17 gives the name of colour 1.
  return common::word(std::string(kColourKey) + std::to_string(colour & 15), language);
}

std::string describedInLanguage(std::string_view swedish, console::Language language) {
  if (language == console::Language::Swedish) return std::string(swedish);
  std::string out;
  splitWords(swedish, [&](std::string_view part, bool word) {
    const std::string* key = word ? lookUp(part) : nullptr;
    if (!key) {
      out += part;
      return;
    }
    std::string english = common::word(*key, language);
    // isupper sees a single byte and cannot judge a two-byte letter, so Å, Ä and Ö are compared
    // whole. Only the first letter's case is carried over.
    if (std::isupper(static_cast<unsigned char>(part[0])) || part.substr(0, 2) == "Å" || part.substr(0, 2) == "Ä" ||
        part.substr(0, 2) == "Ö")
      english[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(english[0])));
    out += english;
  });
  return out;
}

std::string untranslatedDescriptionWords(std::string_view swedish) {
  std::string missing;
  splitWords(swedish, [&](std::string_view part, bool word) {
    // Single letters are pieces (X, O) or keys, the same in both languages.
    if (!word || part.size() < 2 || lookUp(part)) return;
    if (missing.find(part) != std::string::npos) return;
    if (!missing.empty()) missing += ' ';
    missing += part;
  });
  return missing;
}

}  // namespace common
