/*
 * Turns a program's "soak" text from the catalogue into weighted choices and draws a reproducible
 * stream of strokes and gaps from them. readProfile parses the text, and profileFor adds the menu
 * digits that lean toward the soak's target. Typist::next then picks a stroke by weight and
 * Typist::gap the time before the following one. Every draw comes from the Typist's one random
 * engine, so adding, dropping or reordering a draw changes everything after it for the same seed.
 * Keys travel as one code page 437 byte, or as a zero byte and a key code, and scriptText makes
 * them readable.
 */
#include "tools/soak/typist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "program_catalogue.h"

namespace soak {
namespace {

using console::extendedKey;
namespace kc = console::keycode;

// Letters a Swedish person types in names and initials.
const std::string kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ"_cp;
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kBackspace = "\b";

Choice key(std::string k, double weight) { return {Choice::Kind::Key, std::move(k), weight}; }
Choice letters(std::string l, double weight) { return {Choice::Kind::Letter, std::move(l), weight}; }
Choice noise(double weight) { return {Choice::Kind::Noise, {}, weight}; }

// Every digit gets the full weight, not a share of it: nine digits at 3 add 27 to the total.
void addDigits(std::vector<Choice>& to, const std::string& digits, double weight) {
  for (const char d : digits) to.push_back(key(std::string(1, d), weight));
}

// The menu's digits that start `program`: the catalogue's "digits" where it
// gives them, else its own digit (none for a program no digit starts).
std::string startingDigits(const std::string& program) {
  const catalogue::Program* entry = catalogue::programNamed(program);
  if (entry == nullptr) return {};
  const ProfileText text = readProfile(entry->soak);
  if (!text.digits.empty()) return text.digits;
  // The sum is a single character, so it stands for a menu digit from 1 to 9; 0 means no digit
  // starts the program.
  return entry->menuDigit == 0 ? std::string() : std::string(1, static_cast<char>('0' + entry->menuDigit));
}

// The menu's person leans toward the digits that start the soak's program,
// so a soak keeps coming back to it.
void addMenuChoices(std::vector<Choice>& c, const std::string& target) {
  // Three cases: several digits start the target, one does, or none does. Only the last spreads
  // its weight evenly over 1 to 9, having nothing to lean toward.
  const std::string digits = startingDigits(target);
  if (digits.size() > 1) {
    addDigits(c, digits, 10);
    for (char d = '1'; d <= '8'; ++d)
      if (digits.find(d) == std::string::npos) addDigits(c, std::string(1, d), 0.5);
    addDigits(c, "9", 0.3);
    c.push_back(noise(4));
  } else if (!digits.empty()) {
    const int entry = digits[0] - '0';
    for (int d = 1; d <= 9; ++d) {
      // For entry 3, digit 3 weighs 30, digit 4 weighs 3, digit 9 weighs 0.2 and the other six 0.5
      // each. With noise at 4 the total is 40.2, so about three strokes in four pick the target.
      // The order of the tests matters: for entry 8, digit 9 counts as the next entry and weighs
      // 3.
      const double weight = d == entry ? 30 : d == entry + 1 ? 3 : d == 9 ? 0.2 : 0.5;
      addDigits(c, std::string(1, static_cast<char>('0' + d)), weight);
    }
    c.push_back(noise(4));
  } else {
    addDigits(c, "123456789", 3);
    addDigits(c, "0", 1);
    c.push_back(key(kEnter, 2));
    c.push_back(letters(kNameLetters, 3));
    c.push_back(noise(12));
  }
}

// The named keys a profile may type.
std::string namedKey(std::string_view name) {
  // Names match by exact case, and an unknown one gives an empty string, which readProfile takes
  // as "not a named key". "UP" therefore falls through to its letter test and means the letters U
  // and P.
  if (name == "Enter") return kEnter;
  if (name == "Space") return " ";
  if (name == "Backspace") return kBackspace;
  if (name == "Esc") return kEsc;
  if (name == "Up") return extendedKey(kc::kUp);
  if (name == "Down") return extendedKey(kc::kDown);
  if (name == "Left") return extendedKey(kc::kLeft);
  if (name == "Right") return extendedKey(kc::kRight);
  return {};
}

// False for empty text, so a word such as "*5", with nothing before the star, ends as an error in
// readProfile.
bool allOf(std::string_view text, char low, char high) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return c >= low && c <= high; });
}

// Accepts a finite number of 0 or more that fills the whole word. The start value of -1 matters
// for an empty word, as in "noise*": stod throws, used and the size are both 0, and only the
// negative value gets it refused. NaN fails the >= test, and infinity is refused because it would
// spoil the sum of weights.
double number(const std::string& word, const std::string& text) {
  std::size_t used = 0;
  double value = -1;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || !(value >= 0) || !std::isfinite(value))
    throw std::invalid_argument("not a number: '" + word + "' in '" + text + "'");
  return value;
}

// Upper and lower case of the letters typed: ASCII and the Swedish three.
char lowerCase(char c) {
  // The cast is needed where char is signed: these bytes would be negative there and match no
  // case.
  switch (static_cast<unsigned char>(c)) {
    case 0x8F: return static_cast<char>(0x86);  // Å å
    case 0x8E: return static_cast<char>(0x84);  // Ä ä
    case 0x99: return static_cast<char>(0x94);  // Ö ö
    default: return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

constexpr double kShiftChance = 0.08;  // a letter typed with shift, against the lock

}  // namespace

int menuEntryOf(const std::string& program) {
  const catalogue::Program* entry = catalogue::programNamed(program);
  return entry ? entry->menuDigit : 0;
}

// Goes through the words in order. A setting takes the words after it as its values, and what is
// left must be a choice written what*weight. A setting given twice keeps the later value, while
// choices add up.
ProfileText readProfile(std::string_view text) {
  ProfileText read;
  std::istringstream words{std::string(text)};
  const std::string whole(text);
  std::vector<std::string> list;
  for (std::string word; words >> word;) list.push_back(word);
  // Moves the caller's index on to the value, so the main loop does not read it again as a word of
  // its own. For "gap 0.1 1.5" the index ends on 1.5.
  const auto next = [&](std::size_t& i) {
    if (++i >= list.size()) throw std::invalid_argument("'" + list[i - 1] + "' wants a value in '" + whole + "'");
    return list[i];
  };
  const auto digitsOf = [&](const std::string& word) {
    if (!allOf(word, '0', '9')) throw std::invalid_argument("not digits: '" + word + "' in '" + whole + "'");
    return word;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& word = list[i];
    Profile& p = read.profile;
    if (word == "menu") {
      read.menu = true;
      // The digits depend on the target, which is not known here, so only their place is kept. In
      // "Enter*2 menu noise*1" it is 1, between the two choices.
      read.menuAt = p.choices.size();
    } else if (word == "gap") {
      p.shortestGapSeconds = number(next(i), whole);
      p.longestGapSeconds = number(next(i), whole);
      // Typist::gap takes the logarithm of both ends, so 0 cannot be allowed, and its uniform draw
      // needs them in order. Equal ends are fine and give a fixed gap.
      if (!(p.shortestGapSeconds > 0 && p.shortestGapSeconds <= p.longestGapSeconds))
        throw std::invalid_argument("a gap is two seconds, the shorter first and above 0, in '" + whole + "'");
    } else if (word == "pause") {
      p.pauseChance = number(next(i), whole);
    } else if (word == "sense") {
      p.senseChance = number(next(i), whole);
    } else if (word == "digits") {
      read.digits = digitsOf(next(i));
    } else if (word == "block") {
      read.block = digitsOf(next(i));
    } else {
      const std::size_t star = word.find('*');
      if (star == std::string::npos)
        throw std::invalid_argument("neither a choice (what*weight) nor a setting: '" + word + "' in '" + whole + "'");
      const std::string what = word.substr(0, star);
      const double weight = number(word.substr(star + 1), whole);
      if (what == "noise") {
        p.choices.push_back(noise(weight));
      } else if (what == "caps") {
        p.choices.push_back({Choice::Kind::CapsLock, {}, weight});
      } else if (what == "num") {
        p.choices.push_back({Choice::Kind::NumLock, {}, weight});
      } else if (what == "names") {
        p.choices.push_back(letters(kNameLetters, weight));
      } else if (!namedKey(what).empty()) {
        p.choices.push_back(key(namedKey(what), weight));
      } else if (allOf(what, '0', '9')) {
        // Digits and letters share weight differently: "123*2" makes three choices of 2, 6 in all,
        // while "ABC*2" makes one choice of 2 whose letter is drawn later.
        addDigits(p.choices, what, weight);
      } else if (allOf(what, 'A', 'Z')) {
        p.choices.push_back(letters(what, weight));
      } else {
        throw std::invalid_argument("no such key or kind of keys: '" + what + "' in '" + whole + "'");
      }
    }
  }
  // Typist::next takes the last choice as its fallback and so needs at least one. "menu" alone
  // will do, because profileFor fills in the choices.
  if (read.profile.choices.empty() && !read.menu) throw std::invalid_argument("nothing to type in '" + whole + "'");
  return read;
}

// A program the catalogue lacks gets noise alone. A "soak" text that cannot be read throws from
// readProfile, and the exception passes through to the caller.
Profile profileFor(const std::string& program, const std::string& target) {
  const catalogue::Program* entry = catalogue::programNamed(program);
  if (entry == nullptr) {
    Profile p;
    p.choices = {noise(1)};
    return p;
  }
  ProfileText text = readProfile(entry->soak);
  if (text.menu) {
    std::vector<Choice> menu;
    addMenuChoices(menu, target);
    auto& c = text.profile.choices;
    // Inserts at the remembered place, so the choices keep the order of the text. That order
    // decides which choice a given random number lands on.
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(text.menuAt), menu.begin(), menu.end());
  }
  return text.profile;
}

std::string blockChoicesOf(const std::string& program) {
  const catalogue::Program* entry = catalogue::programNamed(program);
  if (entry == nullptr) return {};
  const ProfileText text = readProfile(entry->soak);
  return text.block.empty() ? startingDigits(program) : text.block;
}

// Draws a point on the summed weights and walks along until it falls inside a choice. With weights
// 30, 3 and 4, a pick of 31 passes the first, leaves 1 and lands in the second.
Stroke Typist::next(const Profile& profile, bool capsLock) {
  double total = 0.0;
  for (const Choice& c : profile.choices) total += c.weight;
  double pick = uniform(0.0, total);
  // Stands in when rounding in the subtractions carries the pick past the end, or when all weights
  // are 0.
  const Choice* chosen = &profile.choices.back();
  for (const Choice& c : profile.choices) {
    if (pick < c.weight) {
      chosen = &c;
      break;
    }
    pick -= c.weight;
  }
  switch (chosen->kind) {
    case Choice::Kind::CapsLock: return {Stroke::Kind::CapsLock, {}};
    case Choice::Kind::NumLock: return {Stroke::Kind::NumLock, {}};
    case Choice::Kind::Noise: return {Stroke::Kind::Key, noiseKey()};
    case Choice::Kind::Key: return {Stroke::Kind::Key, chosen->keys};
    case Choice::Kind::Letter: {
      const char letter = chosen->keys[static_cast<std::size_t>(below(static_cast<int>(chosen->keys.size())))];
      // Shift reverses the lock, hence the !=: with caps lock on, about 8 letters in 100 come out
      // small, and with it off as many come out capital. The stored letters are capitals, so only
      // the small case needs converting.
      const bool upper = capsLock != chance(kShiftChance);
      return {Stroke::Kind::Key, std::string(1, upper ? letter : lowerCase(letter))};
    }
  }
  return {Stroke::Kind::Key, " "};
}

double Typist::gap(const Profile& profile) {
  // The rare long break is tried first, then the pause, then the ordinary gap.
  if (chance(profile.breakChance)) return uniform(600.0, 1800.0);
  if (chance(profile.pauseChance)) return uniform(3.0, 120.0);
  // Even on a log scale, so short gaps are commoner than long ones: between 0.15 and 2.0 seconds
  // half fall below about 0.55, the root of their product.
  return std::exp(uniform(std::log(profile.shortestGapSeconds), std::log(profile.longestGapSeconds)));
}

// One draw picks the band: 60% printable ASCII (32 to 126), 10% the four named keys, 15% extended
// keys, 8% accented letters and 7% control codes (1 to 31). The limits are cumulative, so a
// changed share moves the ones after it.
std::string Typist::noiseKey() {
  static const std::string kSwedish = "åäöÅÄÖéüÇÑ"_cp;
  const double kind = uniform(0.0, 1.0);
  if (kind < 0.60) return std::string(1, static_cast<char>(32 + below(95)));
  if (kind < 0.70) {
    static const std::array<std::string, 4> kNamed = {kEnter, kEsc, kBackspace, "\t"};
    return kNamed[static_cast<std::size_t>(below(4))];
  }
  if (kind < 0.85) {
    static const std::array<int, 10> kMoves = {kc::kUp,  kc::kDown,   kc::kLeft,     kc::kRight,  kc::kHome,
                                               kc::kEnd, kc::kPageUp, kc::kPageDown, kc::kInsert, kc::kDelete};
    // Function keys take 40% of this band, 6% of all noise; the ten moving and editing keys share
    // the rest.
    if (chance(0.4)) return extendedKey(kc::kF1 + below(10));
    return extendedKey(kMoves[static_cast<std::size_t>(below(10))]);
  }
  // The text is already in the code page, one byte to a letter, so a random index lands on a whole
  // letter.
  if (kind < 0.93) return std::string(1, kSwedish[static_cast<std::size_t>(below(static_cast<int>(kSwedish.size())))]);
  return std::string(1, static_cast<char>(1 + below(31)));  // a control code, Ctrl and a letter
}

std::string scriptText(const std::string& key) {
  // The size test comes first because an extended key is two bytes with a leading zero. The
  // function keys are taken as ten codes in a row, so kF1 + 2 gives "{F3}".
  if (key.size() == 2 && key[0] == '\0') {
    const int code = static_cast<unsigned char>(key[1]);
    if (code >= kc::kF1 && code < kc::kF1 + 10) return "{F" + std::to_string(code - kc::kF1 + 1) + "}";
    static const std::array<std::pair<int, const char*>, 10> kNames = {{{kc::kUp, "Up"},
                                                                        {kc::kDown, "Down"},
                                                                        {kc::kLeft, "Left"},
                                                                        {kc::kRight, "Right"},
                                                                        {kc::kHome, "Home"},
                                                                        {kc::kEnd, "End"},
                                                                        {kc::kPageUp, "PgUp"},
                                                                        {kc::kPageDown, "PgDn"},
                                                                        {kc::kInsert, "Insert"},
                                                                        {kc::kDelete, "Delete"}}};
    for (const auto& [c, name] : kNames)
      if (c == code) return std::string("{") + name + "}";
    // A code without a name still shows up, by its number, instead of vanishing from the strokes.
    return "{code " + std::to_string(code) + "}";
  }
  if (key == kEnter) return "{Enter}";
  if (key == kEsc) return "{Esc}";
  if (key == kBackspace) return "{Backspace}";
  if (key == "\t") return "{Tab}";
  if (key == " ") return "{Space}";
  // Doubled, because a single brace opens a key's name.
  if (key == "{") return "{{";
  return console::toUtf8(key);
}

}  // namespace soak
