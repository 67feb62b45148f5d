/*
 * Turns the console's character cells and a program's description into lines of plain text to be
 * spoken. look() is the driver: it watches two version counters, lets a batch of changes settle,
 * then has announceChanges() compare each row, as spokenRow() words it, with what was stored for
 * that row last time. Typed keys are gathered by keyTyped() and used up by the next announcement,
 * where onlyEcho() decides whether the change was just those keys appearing. The reader-key
 * methods are const and leave this stored state alone, so using them does not alter what is
 * announced next.
 */
#include "frontends/common/announcer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "console/cp437.h"
#include "frontends/common/reader_words.h"

namespace common {
namespace {

constexpr std::uint8_t kMarkerCode = 0xF0;        // ≡
constexpr std::uint8_t kFirstSilentGlyph = 0xB0;  // shades, boxes and blocks up to 0xDF
constexpr std::uint8_t kLastSilentGlyph = 0xDF;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::size_t kLongestSpacedWordGap = 1;

constexpr std::uint8_t kRightPointer = 0x10;  // ► and ◄: arrows that decorate
constexpr std::uint8_t kLeftPointer = 0x11;

bool silent(std::uint8_t code) {
  return code == 0 || code == ' ' || code == 0xFF || code == kRightPointer || code == kLeftPointer ||
         (code >= kFirstSilentGlyph && code <= kLastSilentGlyph);
}

// The unsigned parameter matters: isalpha is undefined for most negative values, which a plain
// char from 0x80 up could give.
bool letter(std::uint8_t code) { return std::isalpha(code) != 0; }

// A glyph of the low codes (◘ ○ ♪ ☼ ...) repeated beside itself is a
// border drawn of it ("◘◘◘◘ Tornen i Ferdla ◘◘◘◘"), silent as the box glyphs
// are; the suits are cards even side by side.
bool decorationRun(const console::Screen& screen, int row, int column) {
  const std::uint8_t code = screen.cell(row, column).code;
  if (code == 0 || code >= ' ' || (code >= 3 && code <= 6)) return false;
  return (column > 1 && screen.cell(row, column - 1).code == code) ||
         (column < screen.columns && screen.cell(row, column + 1).code == code);
}

// A sign that ends a phrase: no pause is added after it.
bool endsPhrase(const std::string& text) {
  return !text.empty() && std::string_view(".,:;!?").find(text.back()) != std::string_view::npos;
}

int foregroundOf(const console::Cell& cell) { return cell.attr & 15; }

// Letters spaced out one blank apart ("L U F F A" ) read as one word.
std::string joinSpacedLetters(const std::string& segment) {
  std::vector<std::string> tokens;
  std::size_t from = 0;
  // The <= lets a trailing blank yield a final empty token; the loop ends because from becomes
  // size + 1 after the last one.
  while (from <= segment.size()) {
    const std::size_t blank = segment.find(' ', from);
    const std::size_t end = blank == std::string::npos ? segment.size() : blank;
    tokens.push_back(segment.substr(from, end - from));
    from = end + kLongestSpacedWordGap;
  }
  std::string out;
  std::size_t i = 0;
  while (i < tokens.size()) {
    std::size_t j = i;
    while (j < tokens.size() && tokens[j].size() == 1 && letter(static_cast<std::uint8_t>(tokens[j][0]))) ++j;
    // Fewer than three single letters stay apart, so "A B" is kept while "L U F" becomes "LUF".
    if (j - i >= 3) {
      if (!out.empty()) out += ' ';
      for (std::size_t k = i; k < j; ++k) out += tokens[k];
      i = j;
      continue;
    }
    if (!out.empty()) out += ' ';
    out += tokens[i];
    ++i;
  }
  return out;
}

}  // namespace

Announcer::Announcer(const console::Console& console) : console_(console), language_(console.options().language) {}

void Announcer::keyTyped(const std::string& key) {
  // Keys of more than one byte are left out, because onlyEcho() matches single screen codes.
  if (key.size() == 1) typed_ += key;
}

std::string Announcer::spokenRow(int row) const {
  const console::Screen& screen = console_.screen();
  const bool textMode = screen.mode == console::ScreenMode::Text;
  const int columns = screen.columns;

  // What each cell says ("" when silent), segment by segment.
  const auto cellWord = [&](int r, int c) -> std::string {
    const console::Cell& cell = screen.cell(r, c);
    // Attribute 0x11 is colour 1 on colour 1 and stays silent in text mode, while 0x19 has the
    // bright bit set and is spoken.
    const std::uint8_t code = cell.code;
    // Text in its own background's colour cannot be seen: it is not said either.
    if (silent(code) || (textMode && (cell.attr & 7) == ((cell.attr >> 4) & 7) && (cell.attr & 8) == 0)) return {};
    if (decorationRun(screen, r, c)) return {};
    switch (code) {
      // The leading blank parts the suit's word from a card value before it; at the start of a
      // segment joinSpacedLetters() drops it.
      case 3: return ' ' + std::string(readerWord(ReaderWord::Hearts, language_));
      case 4: return ' ' + std::string(readerWord(ReaderWord::Diamonds, language_));
      case 5: return ' ' + std::string(readerWord(ReaderWord::Clubs, language_));
      case 6: return ' ' + std::string(readerWord(ReaderWord::Spades, language_));
      default: break;
    }
    return console::toUtf8(std::string(1, static_cast<char>(code)));
  };

  std::vector<std::string> segments;
  std::string segment;
  int blanks = 0;
  bool blinking = false;
  for (int c = 1; c <= columns; ++c) {
    const console::Cell& cell = screen.cell(row, c);
    std::string word;
    if (cell.code == kMarkerCode) {
      // The marker names what stands right above it.
      std::string above;
      // Tries the row above, then the one above that, and stops at the first with something to
      // say. Reading starts in the marker's own column and runs right to the first silent glyph,
      // so a marker under the middle of a word names only the rest of it.
      for (int r = row - 1; r >= 1 && r >= row - 2 && above.empty(); --r)
        for (int k = c; k <= columns && !silent(screen.cell(r, k).code); ++k) above += cellWord(r, k);
      word = above.empty() ? std::string(readerWord(ReaderWord::Marker, language_))
                           : std::string(readerWord(ReaderWord::MarkerUnder, language_)) + ' ' + above;
    } else {
      word = cellWord(row, c);
    }
    if (word.empty()) {
      ++blanks;
      continue;
    }
    if (textMode && (cell.attr & kBlinkBit)) blinking = true;
    // Two or more silent cells split the row and one becomes a blank: "Ja  Nej nu" gives "Ja" and
    // "Nej nu", later joined as "Ja, Nej nu". Silent cells before the first word count for
    // nothing, since the segment is still empty.
    if (blanks >= 2 && !segment.empty()) {
      segments.push_back(joinSpacedLetters(segment));
      segment.clear();
    } else if (blanks == 1 && !segment.empty()) {
      segment += ' ';
    }
    blanks = 0;
    segment += word;
  }
  if (!segment.empty()) segments.push_back(joinSpacedLetters(segment));
  if (segments.empty()) return {};
  // On a picture the program describes in words, a row of numbers and signs
  // alone labels the picture (a board's rows and columns): the description
  // says what it labels.
  if (!textMode && !console_.description().empty() &&
      std::none_of(segments.begin(), segments.end(), [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
          return letter(static_cast<std::uint8_t>(c)) || static_cast<std::uint8_t>(c) >= 0x80;
        });
      }))
    return {};

  std::string spoken;
  if (blinking) spoken = std::string(readerWord(ReaderWord::Blinking, language_)) + ' ';
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // A blank run is one pause; the segment's own sign ends it where it has one.
    if (i > 0) spoken += endsPhrase(spoken) ? " " : ", ";
    spoken += segments[i];
  }

  // Letters in another colour than the letters beside them are keys: named by colour.
  if (textMode) {
    std::map<int, int> letterColours;
    for (int c = 1; c <= columns; ++c)
      if (letter(screen.cell(row, c).code)) ++letterColours[foregroundOf(screen.cell(row, c))];
    int usual = -1;
    int most = 0;
    // The strict comparison over an ordered map gives a tie to the lowest colour number.
    for (const auto& [colour, count] : letterColours)
      if (count > most) {
        most = count;
        usual = colour;
      }
    std::map<int, std::string> marked;
    for (int c = 1; c <= columns; ++c) {
      const console::Cell& cell = screen.cell(row, c);
      if (!letter(cell.code) || foregroundOf(cell) == usual) continue;
      // A letter counts as a key only when a letter touching it has another colour. In a row
      // holding just "Sluta", with S in colour 14 and the rest in 7, S is named; the l also
      // touches S but has the usual colour and was skipped above.
      const bool besideOther = (c > 1 && letter(screen.cell(row, c - 1).code) &&
                                foregroundOf(screen.cell(row, c - 1)) != foregroundOf(cell)) ||
                               (c < columns && letter(screen.cell(row, c + 1).code) &&
                                foregroundOf(screen.cell(row, c + 1)) != foregroundOf(cell));
      if (!besideOther) continue;
      std::string& letters = marked[foregroundOf(cell)];
      if (!letters.empty()) letters += ", ";
      letters += static_cast<char>(cell.code);
    }
    for (const auto& [colour, letters] : marked) {
      spoken += endsPhrase(spoken) ? " " : ". ";
      spoken += std::string(readerWord(ReaderWord::LettersIn, language_)) + ' ' +
                std::string(colourName(colour, language_)) + ": " + letters;
    }
  }
  return spoken;
}

std::vector<std::string> Announcer::spokenDescription() const {
  std::vector<std::string> lines;
  for (const std::string& line : console_.description())
    lines.push_back(describedInLanguage(console::toUtf8(line), language_));
  return lines;
}

// True when the cells changed since the last announcement look like nothing but the typed keys.
// All changes must lie in one row, and each changed cell must show a typed character in either
// case, a blank or a full stop. Only codes are compared, so a change of colour alone counts as no
// change. A new description rules an echo out.
bool Announcer::onlyEcho() const {
  if (typed_.empty() || console_.descriptionVersion() != seenDescriptionAtAnnouncement_) return false;
  const console::Screen& screen = console_.screen();
  int changedRow = 0;
  std::size_t changed = 0;
  for (int r = 1; r <= console::kRows; ++r)
    for (int c = 1; c <= screen.columns; ++c) {
      // Rows lie kMaxColumns apart in the array in every mode, also when the screen shows fewer
      // columns.
      const std::size_t at = static_cast<std::size_t>((r - 1) * console::kMaxColumns + (c - 1));
      const console::Cell& now = screen.cells[at];
      if (now.code == cellsThen_[at].code) continue;
      if (changedRow != 0 && changedRow != r) return false;
      changedRow = r;
      ++changed;
      const char shown = static_cast<char>(now.code);
      const bool typedHere =
          typed_.find(shown) != std::string::npos ||
          typed_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(shown)))) != std::string::npos ||
          typed_.find(static_cast<char>(std::tolower(static_cast<unsigned char>(shown)))) != std::string::npos;
      if (!typedHere && shown != ' ' && shown != '.') return false;
    }
  // Three cells beyond the keys are allowed: with "12" typed, up to five changed cells still pass.
  return changed <= typed_.size() + 3;
}

std::vector<std::string> Announcer::announceChanges() {
  const console::Screen& screen = console_.screen();
  std::vector<std::string> lines;
  if (onlyEcho()) {
    // The echo stands as said: it is not read out later either.
    for (int r = 1; r <= console::kRows; ++r) announcedRows_[static_cast<std::size_t>(r - 1)] = spokenRow(r);
  } else {
    for (int r = 1; r <= console::kRows; ++r) {
      std::string spoken = spokenRow(r);
      std::string& before = announcedRows_[static_cast<std::size_t>(r - 1)];
      if (spoken == before) continue;
      // An emptied row is stored too, though not spoken, so the same text is announced again if it
      // comes back later.
      before = std::move(spoken);
      if (!before.empty()) lines.push_back(before);
    }
    std::vector<std::string> description = spokenDescription();
    // Lines new to the description, wherever they stand in it.
    for (const std::string& line : description)
      if (std::find(announcedDescription_.begin(), announcedDescription_.end(), line) == announcedDescription_.end())
        lines.push_back(line);
    // Replaced whole, so a line that is gone at one announcement and back at a later one counts as
    // new.
    announcedDescription_ = std::move(description);
    seenDescriptionAtAnnouncement_ = console_.descriptionVersion();
  }
  // The snapshot and the typed keys are renewed only here, after onlyEcho() has compared against
  // the old ones.
  cellsThen_ = screen.cells;
  typed_.clear();
  // A round with nothing to say keeps the earlier lines for repeatLast().
  if (!lines.empty()) last_ = lines;
  return lines;
}

std::vector<std::string> Announcer::look(double now, bool waitsForKey) {
  const std::uint64_t version = console_.screen().version;
  const std::uint64_t description = console_.descriptionVersion();
  if (version != seenVersion_ || description != seenDescription_) {
    seenVersion_ = version;
    seenDescription_ = description;
    lastChange_ = now;
    // pendingSince_ marks the first change of a batch and lastChange_ the latest. With a change
    // every 0.1 s the quiet time of 0.15 s is never reached, and the batch goes out once 1.0 s has
    // passed since its first change.
    if (!pending_) {
      pending_ = true;
      pendingSince_ = now;
    }
  }
  if (!pending_) return {};
  if (!waitsForKey && now - lastChange_ < kQuietSeconds && now - pendingSince_ < kBusySeconds) return {};
  pending_ = false;
  return announceChanges();
}

std::vector<std::string> Announcer::repeatLast() const {
  if (last_.empty()) return {std::string(readerWord(ReaderWord::NothingYet, language_))};
  return last_;
}

std::vector<std::string> Announcer::wholeScreen() const {
  std::vector<std::string> lines;
  for (int r = 1; r <= console::kRows; ++r)
    if (std::string spoken = spokenRow(r); !spoken.empty()) lines.push_back(std::move(spoken));
  for (std::string& line : spokenDescription()) lines.push_back(std::move(line));
  if (lines.empty()) lines.emplace_back(readerWord(ReaderWord::ScreenEmpty, language_));
  return lines;
}

std::vector<std::string> Announcer::describeBoard() const {
  std::vector<std::string> lines = spokenDescription();
  if (lines.empty()) lines.emplace_back(readerWord(ReaderWord::NothingDescribed, language_));
  return lines;
}

}  // namespace common
