// EIGHT on a headless console for tests: cards written as rank and suit key
// ("8H" the eight of hearts: H hearts, R diamonds, K clubs, S spades), a
// table laid out card by card with all 52 cards in their places, and the
// game's operations run with a key script until they return or wait for
// keys the script does not hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/eight/eight.h"
#include "tests/harness.h"

namespace eight_testing {

using eight::Card;

// A scripted run's setup: keys, Caps Lock, the time of day at the start, and
// a seed (none unless given, so the deal comes from the clock).
inline testing_harness::RunSetup setup(std::string keys, bool capsLock = true, double timeOfDay = 12 * 3600.0,
                                       std::optional<std::int64_t> seed = std::nullopt) {
  testing_harness::RunSetup s;
  s.keys = std::move(keys);
  s.capsLock = capsLock;
  s.timeOfDay = timeOfDay;
  s.seed = seed;
  return s;
}

inline Card card(const std::string& text) { return Card{text.at(0), eight::suitDigitOfLetter(text.at(1))}; }

inline std::vector<Card> cards(const std::string& text) {
  std::istringstream in(text);
  std::vector<Card> out;
  for (std::string word; in >> word;) out.push_back(card(word));
  return out;
}

inline void setHand(eight::Hand& hand, const std::vector<Card>& list) {
  hand = eight::Hand{};
  for (const Card& c : list) hand.cards[static_cast<std::size_t>(++hand.count)] = c;
}

inline std::vector<Card> handCards(const eight::Hand& hand) {
  return {hand.cards.begin() + 1, hand.cards.begin() + 1 + hand.count};
}

// Every card in play is one of the 52 and none is there twice.
inline ::testing::AssertionResult holdsTheDeck(const eight::Eight& game) {
  const std::vector<Card> inPlay = game.cardsInPlay();
  std::set<std::pair<char, char>> seen;
  for (const Card& c : inPlay) {
    if (eight::pipValue(c.rank) == 0 || c.suit < '3' || c.suit > '6')
      return ::testing::AssertionFailure() << "no such card: '" << c.rank << c.suit << "'";
    if (!seen.insert({c.rank, c.suit}).second)
      return ::testing::AssertionFailure() << "card " << c.rank << c.suit << " is in play twice";
  }
  if (inPlay.size() != 52) return ::testing::AssertionFailure() << inPlay.size() << " cards in play";
  return ::testing::AssertionSuccess();
}

class EightTable {
 public:
  explicit EightTable(const std::string& keys = "", double timeOfDay = 12 * 3600.0,
                      std::optional<std::int64_t> seed = std::nullopt)
      : run_(setup(keys, true, timeOfDay, seed)) {
    run_.console().setTextMode(40);
  }

  eight::Eight& game() { return game_; }
  console::Console& con() { return run_.console(); }
  testing_harness::ScriptedRun& run() { return run_; }

  // Hands, the table card and the pile (the given cards on top, then the
  // rest of the 52 in number order); nothing played yet.
  void lay(const std::string& player, const std::string& computer, const std::string& table,
           const std::string& pileTop = "") {
    setHand(game_.playerHand, cards(player));
    setHand(game_.computerHand, cards(computer));
    game_.tableCard = card(table);
    game_.tableRank = game_.tableCard.rank;
    game_.tableSuit = game_.tableCard.suit;
    std::vector<Card> placed = cards(player + " " + computer + " " + table);
    std::vector<Card> pile = cards(pileTop);
    placed.insert(placed.end(), pile.begin(), pile.end());
    for (int n = 1; n <= eight::kDeckSize; ++n) {
      const Card c = eight::cardOfNumber(n);
      if (std::find(placed.begin(), placed.end(), c) == placed.end()) pile.push_back(c);
    }
    game_.drawPile = eight::CardRow{};
    std::copy(pile.begin(), pile.end(), game_.drawPile.begin() + 1);
    game_.pileSize = static_cast<int>(pile.size());
    game_.takenCount = 0;
    game_.recordCount = 0;
    game_.turn = eight::Side::Player;
  }

  // Runs `step`; false when it stopped waiting for keys the script lacks.
  bool finishes(const std::function<void()>& step) {
    try {
      step();
      return true;
    } catch (const console::RunEnd&) {
      return false;
    }
  }

  // Runs `step` to a replacement of the program; the name started, or "".
  std::string chainsTo(const std::function<void()>& step) {
    try {
      step();
    } catch (const console::ProgramChain& chain) {
      return chain.name;
    } catch (const console::RunEnd&) {
    }
    return "";
  }

  // A row as code page 437, one byte a column.
  std::string row(int r) const { return console::toCp437(run_.row(r)); }
  std::string text(int r, int column, std::size_t length) const {
    return row(r).substr(static_cast<std::size_t>(column - 1), length);
  }
  const console::Cell& cell(int r, int column) const { return run_.screen().cell(r, column); }

  // The frequencies of the tones sounded so far, in order.
  std::vector<int> toneFrequencies() const {
    std::vector<int> out;
    for (const auto& t : run_.tones()) out.push_back(t.frequencyHz);
    return out;
  }

 private:
  testing_harness::ScriptedRun run_;
  frame::SharedBlock block_ = testing_harness::throughMenu(5);
  eight::Eight game_{run_.console(), block_};
};

}  // namespace eight_testing
