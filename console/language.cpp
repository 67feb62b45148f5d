/*
 * Reads a table that pairs Swedish texts with English ones of equal width, and looks texts up in
 * it. parse() fills entries_ and two indexes into it: exact_ finds an entry by its whole Swedish
 * text, and leads_ lists the entries that may also match just the start of a text. translate()
 * tries exact_ first and then leads_, while translateLabel() uses exact_ alone. Both indexes hold
 * positions, so entries_ must keep its order once filled. Texts are held in code page 437, one
 * byte a character, which lets a size stand for a width.
 */
#include "console/language.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/errors.h"

namespace console {
namespace {

constexpr std::string_view kRestMark = "{}";

[[noreturn]] void fail(int line, const std::string& what) {
  throw ConsoleError("english.txt line " + std::to_string(line) + ": " + what);
}

// One line of the table: its tag ("sv", "sv+", "en", "en+") and its text.
struct TableLine {
  // A view into the table's own text, good only while that text lives.
  std::string_view tag;
  std::string text;  // code page 437
};

// The text runs from the first quote to the last, so quotes inside it need no escape. Blanks are
// dropped between tag and quote, but one ahead of the tag makes the line fail.
TableLine readLine(std::string_view line, int number) {
  const std::size_t first = line.find('"');
  const std::size_t last = line.rfind('"');
  if (first == std::string_view::npos || last == first) fail(number, "a text goes between two \"");
  std::string_view tag = line.substr(0, first);
  while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  if (tag != "sv" && tag != "sv+" && tag != "en" && tag != "en+" && tag != "label")
    fail(number, "starts with sv, sv+, label, en or en+");
  if (last + 1 != line.size()) fail(number, "nothing may follow the closing \"");
  return {tag, toCp437(line.substr(first + 1, last - first - 1))};
}

// The upper ranges are the accented letters of code page 437; 155 to 159 between them are currency
// signs.
bool isLetter(unsigned char code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 128 && code <= 154) ||
         (code >= 160 && code <= 165);
}

}  // namespace

std::optional<Language> parseLanguage(std::string_view code) {
  if (code == "sv") return Language::Swedish;
  if (code == "en") return Language::English;
  return std::nullopt;
}

std::optional<Language> parseLocaleLanguage(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_.@");
  // "sv_SE.UTF-8" gives "sv", and a bare "sv" passes whole, but "sv_" with nothing after it names
  // no language.
  if (end != std::string_view::npos && locale[end] == '_' && end + 1 == locale.size()) return std::nullopt;
  return parseLanguage(locale.substr(0, end));
}

std::string_view languageCode(Language language) { return language == Language::English ? "en" : "sv"; }

// A Swedish line waits in pending until its English line completes it; comments and empty lines
// may stand between the two. The first fault throws, so no half-filled table gets out.
TextTable TextTable::parse(std::string_view utf8) {
  TextTable table;
  std::optional<Entry> pending;
  int pendingLine = 0;
  int number = 0;
  while (!utf8.empty()) {
    // The last line may lack its line end: find then gives npos, which min cuts to what is left.
    const std::size_t end = std::min(utf8.find('\n'), utf8.size());
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const TableLine read = readLine(line, number);
    const bool lead = read.tag.back() == '+';
    // Takes sv, sv+ and label alike. A label has no "+", so it pairs with a plain en line and
    // cannot be a lead.
    if (read.tag.front() != 'e') {
      if (pending) fail(pendingLine, "an sv line without its en line");
      if (table.exact_.count(read.text) != 0) fail(number, "this Swedish text is in the table already");
      pending = Entry{read.text, {}, lead, read.tag == "label"};
      pendingLine = number;
      continue;
    }
    if (!pending) fail(number, "an en line without an sv line ahead of it");
    if (lead != pending->lead) fail(number, "sv+ goes with en+, sv with en");
    // A lead's English may say where the rest goes: "{}".
    const bool placed = lead && read.text.find(kRestMark) != std::string::npos;
    // The mark takes no room on the screen: "Cost {}:" is 8 characters but counts as 6, and needs
    // a Swedish lead of 6.
    const std::size_t width = read.text.size() - (placed ? kRestMark.size() : 0);
    if (width != pending->swedish.size())
      fail(number, std::to_string(width) + " characters wide, the Swedish " + std::to_string(pending->swedish.size()));
    pending->english = read.text;
    // The position is taken before push_back, so it is the one this entry is about to get. Leads
    // go in here as well, to be found when nothing follows them.
    table.exact_.emplace(pending->swedish, table.entries_.size());
    if (lead) table.leads_.push_back(table.entries_.size());
    table.entries_.push_back(std::move(*pending));
    pending.reset();
  }
  if (pending) fail(pendingLine, "an sv line without its en line");
  // Longest first, so that of two leads that fit, the more specific wins. Only the positions are
  // sorted; moving the entries would break exact_.
  std::stable_sort(table.leads_.begin(), table.leads_.end(), [&table](std::size_t a, std::size_t b) {
    return table.entries_[a].swedish.size() > table.entries_[b].swedish.size();
  });
  return table;
}

TextTable TextTable::english() { return parse(englishTableText()); }

std::optional<std::string> TextTable::translate(std::string_view text) const {
  if (const auto found = exact_.find(std::string(text)); found != exact_.end()) {
    std::string english = entries_[found->second].english;
    if (const std::size_t mark = english.find(kRestMark); entries_[found->second].lead && mark != std::string::npos)
      english.erase(mark, kRestMark.size());  // a lead with nothing after it
    return english;
  }
  for (const std::size_t index : leads_) {
    const Entry& entry = entries_[index];
    // A text shorter than the lead yields a shorter substr and simply fails to match.
    if (text.substr(0, entry.swedish.size()) != entry.swedish) continue;
    const std::string_view rest = text.substr(entry.swedish.size());
    std::string english = entry.english;
    // With the rest "40", "Cost {}:" becomes "Cost 40:". The rest itself is not translated.
    if (const std::size_t mark = english.find(kRestMark); mark != std::string::npos) {
      // The rest goes where the English says: the line is as wide as in Swedish.
      english.replace(mark, kRestMark.size(), rest);
      return english;
    }
    return english + std::string(rest);
  }
  return std::nullopt;
}

std::optional<std::string> TextTable::translateLabel(std::string_view text) const {
  const auto found = exact_.find(std::string(text));
  if (found == exact_.end() || !entries_[found->second].label) return std::nullopt;
  return entries_[found->second].english;
}

// True for two letters side by side or three spaced one blank apart: "A B C" counts 1, 2, 3, while
// "A B" stops at 2.
bool hasWords(std::string_view cp437) {
  // Letters in a row, or spaced out one blank apart ("D I M E N S I O N").
  int spacedLetters = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const bool letter = isLetter(static_cast<unsigned char>(cp437[i]));
    const bool previous = i >= 1 && isLetter(static_cast<unsigned char>(cp437[i - 1]));
    if (letter && previous) return true;
    if (!letter) {
      // Only a blank right after a letter keeps the count; a second blank, a digit or a sign
      // starts it over.
      if (cp437[i] != ' ' || !previous) spacedLetters = 0;
      continue;
    }
    if (++spacedLetters == 3) return true;
  }
  return false;
}

}  // namespace console
