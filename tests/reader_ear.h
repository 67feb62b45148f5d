// The ear of the player who hears only the screen reader: from the lines it
// hears it answers with keys, and plays every program of the package to its
// end (the menu's entries in turn, the rules pages, the games, TOWERS). The
// tests, the benchmark and the player of a real terminal or page share it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "tests/reader_player.h"

namespace reader_ear {

using reader_player::kCapsLockKey;
using reader_player::kReadScreenKey;
using Keys = std::vector<std::string>;

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kLeft = console::extendedKey(console::keycode::kLeft);
const std::string kRight = console::extendedKey(console::keycode::kRight);
const std::string kUp = console::extendedKey(console::keycode::kUp);

// True when `line` holds any of the phrases (Swedish and English alike).
inline bool says(const std::string& line, std::initializer_list<const char*> phrases) {
  for (const char* phrase : phrases)
    if (line.find(phrase) != std::string::npos) return true;
  return false;
}

struct Card {
  char rank = ' ';
  std::string suit;  // as heard: hjärter / hearts ...
};

// Cards as the reader says them: a rank and a suit's name.
inline std::vector<Card> cardsIn(const std::string& line) {
  static const std::regex card(R"(([2-9TJQKA]) (hjärter|ruter|klöver|spader|hearts|diamonds|clubs|spades))");
  std::vector<Card> cards;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), card); it != std::sregex_iterator(); ++it)
    cards.push_back({(*it)[1].str()[0], (*it)[2].str()});
  return cards;
}

inline bool onlyCards(const std::string& line) {
  static const std::regex cardsOnly(
      R"(^([2-9TJQKA] (hjärter|ruter|klöver|spader|hearts|diamonds|clubs|spades)(, | )?)+$)");
  return std::regex_match(line, cardsOnly);
}

// The player: what it has heard of the game in hand, and what it wants to
// reach: the menu entries to take in turn, then the end.
class Player final : public reader_player::Ear {
 public:
  explicit Player(std::vector<std::string> menuChoices) : menuChoices_(std::move(menuChoices)) {}

  bool finishedGame() const { return gamesFinished_ > 0; }
  int gamesFinished() const { return gamesFinished_; }

  Keys hear(const std::vector<std::string>& lines, bool wholeScreen) override {
    // All that was said is taken in before answering what was asked.
    flightHeard_ = false;
    for (const std::string& line : lines) learn(line);
    // Nothing new while the program waits for a key: read the whole screen.
    if (lines.empty()) return {kReadScreenKey};
    if (wholeScreen && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
          return says(line, {"Välj:", "Choose:"});
        }))
      return eightTurn(lines);
    Keys keys;
    for (const std::string& line : lines) {
      Keys answer = answerTo(line);
      if (!answer.empty()) keys = answer;  // the last question heard is the one waiting
    }
    if (keys.empty() && flightHeard_) return flightKeys();
    return keys;
  }

 private:
  static Keys answer(Keys keys) { return keys; }

  Keys answerTo(const std::string& line) {
    // The menu.
    if (says(line, {"9 Avsluta", "9 Quit"})) {
      if (next_ < menuChoices_.size()) return answer({menuChoices_[next_++]});
      return answer({"9"});
    }
    // The capitals request.
    if (says(line, {"stora bokstäver", "capital letters"})) return {kCapsLockKey};
    // TOWERS.
    if (says(line, {"Antal brickor", "No. of discs"})) return answer({"3", kEnter});
    if (says(line, {"Val:", "Pick:"})) {
      ++gamesFinished_;
      return answer({"1", kEnter});
    }
    // Pages that wait for a key.
    if (says(line, {"<ESC>"})) return answer({kEsc});
    if (says(line, {"Tryck", "Press"})) return answer({kEnter});
    // VOVEZU.
    if (says(line, {"Vad heter Du", "Name, please"})) return answer({"A", "N", "N", "A", kEnter});
    if (says(line, {"[1 eller 2]", "[1 or 2]"})) return answer({"1"});
    if (says(line, {"Ditt drag", "Your move ["})) return answer(vovezuMove());
    if (says(line, {"Rutan är upptagen", "taken"})) return {};
    // ZUDOR.
    if (says(line, {"antagonist", "Who is your opponent"})) {
      zudorOpponent_ = zudorOpponent_ == '1' ? '2' : '1';
      return answer({std::string(1, zudorOpponent_)});
    }
    if (says(line, {"starta matchen", "Will you begin"})) return answer({"J"});
    if (says(line, {"Ange Era namn", "Type your names"})) return answer({"A", "N", "N", "A", kEnter, "B", "O", kEnter});
    if (says(line, {"Din tur", "Your turn", "Your go"})) return answer(zudorMove());
    if (says(line, {"En match till", "New match?"})) {
      ++gamesFinished_;
      return answer({zudorOpponent_ == '1' ? "J" : "N"});
    }
    // EIGHT.
    if (says(line, {"Välj:", "Choose:"})) return {kReadScreenKey};
    if (says(line, {"[S] ="})) return answer({eightSuit()});
    if (says(line, {"Igen ?", "Again? J=yes"})) {
      ++gamesFinished_;
      return answer({"N"});
    }
    if (says(line, {"Vill Du spela igen", "Again, "})) {
      ++gamesFinished_;
      return answer({"N"});
    }
    // SKORVATE.
    if (says(line, {"En gång till", "Again? J=y N=n"})) {
      ++gamesFinished_;
      return answer({"N"});
    }
    if (says(line, {"initialer", "initials"})) return answer({"A", "B", "C", kEnter});
    return {};
  }

  // What the boards and the flight say, kept as heard.
  void learn(const std::string& line) {
    static const std::regex boardRow(R"((?:Bräde|Board) (\d) (?:rad|row) (\d): (\w+), (\w+), (\w+), (\w+))");
    static const std::regex emptyBoard(R"((?:Bräde|Board) (\d): (?:tomt|empty))");
    static const std::regex column(R"((?:Kolumn|Column) (\d): (.*))");
    static const std::regex marker(R"((?:Markör över kolumn|Marker over column) (\d))");
    static const std::regex height(R"((?:Höjd|Height) (\d+))");
    static const std::regex speed(R"((?:Fart|Speed) (nedåt|uppåt|down|up) ([\d.]+))");
    static const std::regex sideways(R"((?:Sidled|Sideways) ([\d.]+) (?:åt|to the) (höger|vänster|right|left))");
    static const std::regex below(
        R"((?:Under|Below): (?:mark|ground), (?:plattan|the pad) (\d+) (?:steg|steps) (?:åt|to the) (höger|vänster|right|left))");
    std::smatch m;
    if (std::regex_search(line, m, boardRow)) {
      for (int c = 0; c < 4; ++c)
        vovezu_[cellIndex(std::stoi(m[2]), c + 1, std::stoi(m[1]))] =
            m[3 + c].str() != "tom" && m[3 + c].str() != "empty";
    } else if (std::regex_search(line, m, emptyBoard)) {
      for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) vovezu_[cellIndex(r, c, std::stoi(m[1]))] = false;
    } else if (std::regex_search(line, m, marker)) {
      zudorMarker_ = std::stoi(m[1]);
    } else if (std::regex_search(line, m, column)) {
      const std::string pieces = m[2];
      zudorFull_[static_cast<std::size_t>(std::stoi(m[1]))] = says(pieces, {"full"});
    } else if (std::regex_search(line, m, height)) {
      flightHeight_ = std::stoi(m[1]);
    } else if (std::regex_search(line, m, speed)) {
      const double value = std::stod(m[2]);
      flightDown_ = (m[1] == "uppåt" || m[1] == "up") ? -value : value;
    } else if (says(line, {"Under: plattan", "Below: the pad"})) {
      padAway_ = 0;
    } else if (std::regex_search(line, m, below)) {
      padAway_ = std::stoi(m[1]) * ((m[2] == "höger" || m[2] == "right") ? 1 : -1);
    } else if (std::regex_search(line, m, sideways)) {
      const double value = std::stod(m[1]);
      flightSide_ = (m[2] == "höger" || m[2] == "right") ? value : -value;
    } else if (says(line, {"Sidled stilla", "Sideways still"})) {
      flightSide_ = 0.0;
    }
    if (says(line, {"Höjd ", "Height ", "Fart ", "Speed ", "Sidled ", "Sideways ", "Under: ", "Below: "}))
      flightHeard_ = true;
  }

  static int cellIndex(int row, int column, int board) { return (board - 1) * 16 + (row - 1) * 4 + (column - 1); }

  Keys vovezuMove() {
    for (int board = 1; board <= 4; ++board)
      for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 4; ++column)
          if (!vovezu_[cellIndex(row, column, board)]) {
            vovezu_[cellIndex(row, column, board)] = true;  // taken, once the move is heard
            return {std::to_string(row), std::to_string(column), std::to_string(board)};
          }
    return {};
  }

  Keys zudorMove() {
    // The open column nearest the middle.
    int target = 0;
    for (const int c : {4, 3, 5, 2, 6, 1, 7})
      if (!zudorFull_[static_cast<std::size_t>(c)]) {
        target = c;
        break;
      }
    if (target == 0 || zudorMarker_ == 0) return {};
    Keys keys;
    for (int c = zudorMarker_; c < target; ++c) keys.push_back(kRight);
    for (int c = zudorMarker_; c > target; --c) keys.push_back(kLeft);
    keys.push_back(kEnter);
    return keys;
  }

  // EIGHT: a legal card of the hand as read from the whole screen, or a draw.
  Keys eightTurn(const std::vector<std::string>& screen) {
    std::vector<Card> hand;
    std::optional<Card> table;
    for (const std::string& line : screen) {
      if (says(line, {"Totalpoäng", "Totals"})) {
        const std::vector<Card> cards = cardsIn(line);
        if (!cards.empty()) table = cards.front();
        break;
      }
      if (onlyCards(line))
        for (const Card& card : cardsIn(line)) hand.push_back(card);
    }
    if (!table || hand.empty()) return {};
    hand_ = hand;
    for (std::size_t i = 0; i < hand.size(); ++i) {
      const Card& card = hand[i];
      if (card.rank == '8' || card.rank == table->rank || card.suit == table->suit) {
        Keys keys{"S"};
        for (std::size_t k = 0; k < i; ++k) keys.push_back(" ");
        keys.push_back(kEnter);
        return answer(keys);
      }
    }
    return answer({"D"});
  }

  std::string eightSuit() const {
    static const std::map<std::string, std::string> keyOfSuit = {{"spader", "S"}, {"spades", "S"}, {"hjärter", "H"},
                                                                 {"hearts", "H"}, {"ruter", "R"},  {"diamonds", "R"},
                                                                 {"klöver", "K"}, {"clubs", "K"}};
    std::map<std::string, int> count;
    for (const Card& card : hand_)
      if (card.rank != '8') ++count[keyOfSuit.at(card.suit)];
    std::string best = "S";
    for (const auto& [key, n] : count)
      if (n > count[best]) best = key;
    return best;
  }

  std::vector<std::string> menuChoices_;
  std::size_t next_ = 0;
  int gamesFinished_ = 0;
  std::array<bool, 64> vovezu_{};
  char zudorOpponent_ = '2';
  int zudorMarker_ = 0;
  std::array<bool, 8> zudorFull_{};
  std::vector<Card> hand_;
  bool flightHeard_ = false;
  int flightHeight_ = 0;
  double flightDown_ = 0.0;
  double flightSide_ = 0.0;
  int padAway_ = 0;

  // SKORVATE: thrust from the heard height, speed and where the pad lies.
  Keys flightKeys() const {
    Keys keys;
    const double wanted = flightHeight_ > 60 ? 1.2 : 0.4;
    const double comingDown = flightDown_ + 0.6;  // gravity until the next word
    for (int n = static_cast<int>(std::lround((comingDown - wanted) / 0.45)); n > 0 && keys.size() < 4; --n)
      keys.push_back(kUp);
    const double wantedSide = std::clamp(padAway_ / 60.0, -1.2, 1.2);
    for (int n = static_cast<int>(std::lround((wantedSide - flightSide_) / 0.045)); n > 0 && keys.size() < 10; --n)
      keys.push_back(kRight);
    for (int n = static_cast<int>(std::lround((flightSide_ - wantedSide) / 0.045)); n > 0 && keys.size() < 10; --n)
      keys.push_back(kLeft);
    return keys;
  }
};

}  // namespace reader_ear
