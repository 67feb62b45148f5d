#include "tools/soak/typist.h"

#include <array>
#include <cmath>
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
void addLocks(std::vector<Choice>& to, double capsWeight, double numWeight) {
  to.push_back({Choice::Kind::CapsLock, {}, capsWeight});
  to.push_back({Choice::Kind::NumLock, {}, numWeight});
}

void addDigits(std::vector<Choice>& to, const std::string& digits, double weight) {
  for (const char d : digits) to.push_back(key(std::string(1, d), weight));
}

Profile menuProfile(const std::string& target) {
  Profile p;
  p.shortestGapSeconds = 0.2;
  p.longestGapSeconds = 3.0;
  auto& c = p.choices;
  const int entry = menuEntryOf(target);
  if (target == "VELMORI") {
    addDigits(c, "2468", 10);
    addDigits(c, "1357", 0.5);
    addDigits(c, "9", 0.3);
    c.push_back(noise(4));
  } else if (entry != 0) {
    for (int d = 1; d <= 9; ++d) {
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
  addLocks(c, 0.3, 0.15);
  return p;
}

Profile velmoriProfile() {
  Profile p;
  p.shortestGapSeconds = 0.2;
  p.longestGapSeconds = 3.0;
  auto& c = p.choices;
  addDigits(c, "12", 5);
  c.push_back(key(kEnter, 10));
  c.push_back(key(kEsc, 5));
  c.push_back(letters(kNameLetters, 3));
  c.push_back(noise(8));
  addLocks(c, 0.3, 0.15);
  return p;
}

Profile eightProfile() {
  Profile p;
  p.shortestGapSeconds = 0.1;
  p.longestGapSeconds = 1.5;
  p.senseChance = 0.3;
  auto& c = p.choices;
  c.push_back(letters("S", 12));
  c.push_back(letters("D", 5));
  c.push_back(letters("A", 1));
  c.push_back(letters("J", 4));
  c.push_back(letters("N", 1));
  c.push_back(letters("HRK", 9));
  c.push_back(key(kEnter, 14));
  c.push_back(key(" ", 10));
  c.push_back(noise(4));
  addLocks(c, 0.4, 0.2);
  return p;
}

Profile vovezuProfile() {
  Profile p;
  p.shortestGapSeconds = 0.1;
  p.longestGapSeconds = 1.5;
  p.senseChance = 0.3;
  auto& c = p.choices;
  addDigits(c, "1234", 8);
  addDigits(c, "056789", 0.4);
  c.push_back(key(kBackspace, 2));
  c.push_back(key(kEnter, 6));
  c.push_back(letters("J", 3));
  c.push_back(letters("N", 0.3));
  c.push_back(letters(kNameLetters, 4));
  c.push_back(noise(2));
  addLocks(c, 0.3, 0.15);
  return p;
}

Profile zudorProfile() {
  Profile p;
  p.shortestGapSeconds = 0.1;
  p.longestGapSeconds = 1.5;
  auto& c = p.choices;
  c.push_back(key(extendedKey(kc::kLeft), 8));
  c.push_back(key(extendedKey(kc::kRight), 8));
  c.push_back(letters("K", 3));  // the letters K and M carry the arrows' key codes
  c.push_back(letters("M", 3));
  c.push_back(key(kEnter, 12));
  addDigits(c, "1", 4);
  addDigits(c, "2", 2);
  c.push_back(letters("J", 4));
  c.push_back(letters("N", 1));
  c.push_back(letters(kNameLetters, 8));
  c.push_back(key(kBackspace, 1));
  c.push_back(noise(3));
  addLocks(c, 0.4, 0.2);
  return p;
}

Profile skorvateProfile() {
  Profile p;
  p.shortestGapSeconds = 0.02;
  p.longestGapSeconds = 0.25;
  p.pauseChance = 0.005;
  p.senseChance = 0.8;
  auto& c = p.choices;
  c.push_back(key(extendedKey(kc::kUp), 30));
  c.push_back(key(extendedKey(kc::kLeft), 6));
  c.push_back(key(extendedKey(kc::kRight), 10));
  c.push_back(key(extendedKey(kc::kDown), 3));
  c.push_back(letters("J", 6));
  c.push_back(letters("N", 0.5));
  c.push_back(letters(kNameLetters, 4));
  c.push_back(key(kEnter, 1));
  c.push_back(noise(2));
  addLocks(c, 0.1, 0.05);
  return p;
}

Profile towersProfile() {
  Profile p;
  auto& c = p.choices;
  addDigits(c, "1", 6);
  addDigits(c, "0", 4);
  addDigits(c, "23456789", 3);
  c.push_back(key(kEnter, 15));
  c.push_back(key(kBackspace, 4));
  c.push_back(noise(2));
  addLocks(c, 0.2, 0.1);
  return p;
}

// Upper and lower case of the letters typed: ASCII and the Swedish three.
char lowerCase(char c) {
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

Profile profileFor(const std::string& program, const std::string& target) {
  if (program == "KAVALUNA") return menuProfile(target);
  if (program == "VELMORI") return velmoriProfile();
  if (program == "EIGHT") return eightProfile();
  if (program == "VOVEZU") return vovezuProfile();
  if (program == "ZUDOR") return zudorProfile();
  if (program == "SKORVATE") return skorvateProfile();
  if (program == "TOWERS") return towersProfile();
  Profile p;
  p.choices = {noise(1)};
  return p;
}

Stroke Typist::next(const Profile& profile, bool capsLock) {
  double total = 0.0;
  for (const Choice& c : profile.choices) total += c.weight;
  double pick = uniform(0.0, total);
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
      const bool upper = capsLock != chance(kShiftChance);
      return {Stroke::Kind::Key, std::string(1, upper ? letter : lowerCase(letter))};
    }
  }
  return {Stroke::Kind::Key, " "};
}

double Typist::gap(const Profile& profile) {
  if (chance(profile.breakChance)) return uniform(600.0, 1800.0);
  if (chance(profile.pauseChance)) return uniform(3.0, 120.0);
  return std::exp(uniform(std::log(profile.shortestGapSeconds), std::log(profile.longestGapSeconds)));
}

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
    if (chance(0.4)) return extendedKey(kc::kF1 + below(10));
    return extendedKey(kMoves[static_cast<std::size_t>(below(10))]);
  }
  if (kind < 0.93) return std::string(1, kSwedish[static_cast<std::size_t>(below(static_cast<int>(kSwedish.size())))]);
  return std::string(1, static_cast<char>(1 + below(31)));  // a control code, Ctrl and a letter
}

std::string scriptText(const std::string& key) {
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
    return "{code " + std::to_string(code) + "}";
  }
  if (key == kEnter) return "{Enter}";
  if (key == kEsc) return "{Esc}";
  if (key == kBackspace) return "{Backspace}";
  if (key == "\t") return "{Tab}";
  if (key == " ") return "{Space}";
  if (key == "{") return "{{";
  return console::toUtf8(key);
}

}  // namespace soak
