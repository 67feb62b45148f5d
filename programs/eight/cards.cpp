/*
 * Turns card numbers into cards and applies the rules of play to hands whose positions count from
 * 1. Ranks and suits are looked up in paired texts, where the place found in one selects the entry
 * in the other. No state is shared: callers pass in the hand and what the table shows, and only
 * removeFromHand changes its argument.
 */
#include "programs/eight/cards.h"

#include <charconv>

namespace eight {
namespace {

// The suits of the four runs of card numbers: clubs, diamonds, hearts, spades.
constexpr std::array<char, 4> kSuitOfRun = {'5', '4', '3', '6'};

// A suit key finds its digit at the same place in the second text.
constexpr std::string_view kSuitKeys = "  HRKS";
constexpr std::string_view kSuitDigits = "  3456";

}  // namespace

Card cardOfNumber(int number) {
  if (number < 1 || number > kDeckSize) return Card{};
  // Number 14 gives index 13: 13 % 13 = 0 is the two, 13 / 13 = 1 the diamonds.
  const int index = number - 1;
  return Card{kRanks[static_cast<std::size_t>(index % 13)], kSuitOfRun[static_cast<std::size_t>(index / 13)]};
}

int pipValue(char rank) {
  const std::size_t p = kRanks.find(rank);
  if (p == std::string_view::npos) return 0;
  // The eight has index 6, so its digits start at 12: "32" hexadecimal, 50 pips.
  const std::string_view hex = kValues.substr(2 * p, 2);
  int value = 0;
  std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  return value;
}

int handPips(const Hand& hand) {
  int pips = 0;
  for (int i = 1; i <= hand.count; ++i) pips += pipValue(hand.cards[static_cast<std::size_t>(i)].rank);
  return pips;
}

char suitDigitOfLetter(char letter) {
  if (letter == ' ') return ' ';
  const std::size_t p = kSuitKeys.find(letter);
  return p == std::string_view::npos ? ' ' : kSuitDigits[p];
}

void removeFromHand(Hand& hand, int position) {
  if (position < 1 || position > hand.count) return;
  const auto last = static_cast<std::size_t>(hand.count);
  // The hand's order is not kept: taking position 2 from five cards moves card 5 there.
  if (static_cast<std::size_t>(position) != last) hand.cards[static_cast<std::size_t>(position)] = hand.cards[last];
  hand.cards[last] = Card{};
  --hand.count;
}

Verdict judgeCard(Card card, char tableRank, char tableSuit) {
  // Tested first, so an eight goes on anything and a suit is named even when its own would fit.
  if (card.rank == '8') return Verdict::NameSuit;
  if (card.rank == tableRank || card.suit == tableSuit) return Verdict::Play;
  return Verdict::Refuse;
}

int chooseComputerCard(const Hand& hand, char tableRank, char tableSuit) {
  const auto firstWhere = [&](auto fits) {
    for (int i = 1; i <= hand.count; ++i)
      if (fits(hand.cards[static_cast<std::size_t>(i)])) return i;
    return 0;
  };
  // An eight of the table suit can be chosen here, ahead of a plain rank match.
  if (const int p = firstWhere([&](Card c) { return c.suit == tableSuit; })) return p;
  if (const int p = firstWhere([&](Card c) { return c.rank == tableRank; })) return p;
  return firstWhere([](Card c) { return c.rank == '8'; });
}

}  // namespace eight
