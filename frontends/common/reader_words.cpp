#include "frontends/common/reader_words.h"

#include <array>
#include <cctype>

namespace common {
namespace {

struct Pair {
  const char* swedish;
  const char* english;
};

// In the order of ReaderWord.
constexpr std::array<Pair, 12> kWords = {{
    {"markör under", "marker under"},
    {"markör", "marker"},
    {"blinkar:", "blinking:"},
    {"bokstäver i", "letters in"},
    {"hjärter", "hearts"},
    {"ruter", "diamonds"},
    {"klöver", "clubs"},
    {"spader", "spades"},
    {"ingen bild att beskriva", "no picture to describe"},
    {"skärmen är tom", "the screen is empty"},
    {"inget sagt än", "nothing said yet"},
    {"skärmläsaren är på", "screen reader on"},
}};

constexpr std::array<Pair, 16> kColours = {{
    {"svart", "black"},
    {"blått", "blue"},
    {"grönt", "green"},
    {"cyan", "cyan"},
    {"rött", "red"},
    {"magenta", "magenta"},
    {"brunt", "brown"},
    {"grått", "grey"},
    {"mörkgrått", "dark grey"},
    {"ljusblått", "light blue"},
    {"ljusgrönt", "light green"},
    {"ljuscyan", "light cyan"},
    {"ljusrött", "light red"},
    {"ljusmagenta", "light magenta"},
    {"gult", "yellow"},
    {"vitt", "white"},
}};

// The words the programs describe their pictures in, small letters.
constexpr Pair kDescriptionWords[] = {
    {"bräde", "board"},
    {"rad", "row"},
    {"kolumn", "column"},
    {"tom", "empty"},
    {"tomt", "empty"},
    {"kryss", "cross"},
    {"ring", "nought"},
    {"pyramid", "pyramid"},
    {"sfinx", "sphinx"},
    {"full", "full"},
    {"markör", "marker"},
    {"över", "over"},
    {"vid", "to"},
    {"draget", "move"},
    {"höjd", "height"},
    {"fart", "speed"},
    {"nedåt", "down"},
    {"uppåt", "up"},
    {"åt", "to the"},
    {"höger", "right"},
    {"vänster", "left"},
    {"stilla", "still"},
    {"bränsle", "fuel"},
    {"under", "below"},
    {"plattan", "the pad"},
    {"mark", "ground"},
    {"steg", "steps"},
    {"och", "and"},
    {"landare", "lander"},
    {"vinst", "win"},
    {"i", "in"},
    {"linje", "line"},
    {"ingen", "no"},
    {"ringad", "ringed"},
    {"sidled", "sideways"},
    {"nerifrån", "from the bottom"},
};

std::string_view pick(const Pair& pair, console::Language language) {
  return language == console::Language::English ? pair.english : pair.swedish;
}

bool isWordByte(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

// Small letters of ASCII and of å ä ö.
std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [big, small] : {std::pair{"Å", "å"}, {"Ä", "ä"}, {"Ö", "ö"}})
    for (std::size_t at = out.find(big); at != std::string::npos; at = out.find(big, at)) out.replace(at, 2, small);
  return out;
}

const Pair* lookUp(std::string_view word) {
  const std::string small = lower(word);
  for (const Pair& pair : kDescriptionWords)
    if (small == pair.swedish) return &pair;
  return nullptr;
}

// Calls `each(word, isWord)` for the runs of letters and of everything else.
template <typename Each>
void splitWords(std::string_view text, Each each) {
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
  return pick(kWords[static_cast<std::size_t>(word)], language);
}

std::string_view colourName(int colour, console::Language language) {
  return pick(kColours[static_cast<std::size_t>(colour & 15)], language);
}

std::string describedInLanguage(std::string_view swedish, console::Language language) {
  if (language == console::Language::Swedish) return std::string(swedish);
  std::string out;
  splitWords(swedish, [&](std::string_view part, bool word) {
    const Pair* pair = word ? lookUp(part) : nullptr;
    if (!pair) {
      out += part;
      return;
    }
    std::string english = pair->english;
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
