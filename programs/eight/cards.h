// Cards of the crazy-eights game: how a card is written, the rank and value
// tables, hands, and the rules that need no screen: judging the player's
// card, the computer's choice and the pip count of a hand.
#pragma once

#include <array>
#include <string_view>

namespace eight {

// Rank characters; "T" is the ten.
inline constexpr std::string_view kRanks = "23456789TJQKA";
// Two hexadecimal digits a rank, in the order of kRanks: the pip values.
inline constexpr std::string_view kValues = "02030405060732090A0B0C0D0E";

inline constexpr int kDeckSize = 52;
inline constexpr int kHandLimit = 14;  // a side holding this many may not draw
inline constexpr int kDealtCards = 7;

// A suit is the digit of its symbol's code: '3' hearts, '4' diamonds,
// '5' clubs, '6' spades. A place without a card holds blanks.
struct Card {
  char rank = ' ';
  char suit = ' ';
  bool operator==(const Card&) const = default;
  bool empty() const { return rank == ' '; }
};

// Positions 1..52; position 0 is never used.
using CardRow = std::array<Card, kDeckSize + 1>;

struct Hand {
  CardRow cards{};
  int count = 0;
};

// The card of number 1..52: 1-13 clubs, 14-26 diamonds, 27-39 hearts,
// 40-52 spades, each run from the two to the ace.
Card cardOfNumber(int number);

// The pip value of a rank character (0 for a character that is no rank).
int pipValue(char rank);
// The pips of every card of the hand.
int handPips(const Hand& hand);

// The suit digit of a suit key S, H, R or K (capitals only); ' ' otherwise.
char suitDigitOfLetter(char letter);
// The code page 437 character that shows the suit.
inline char suitSymbol(char suitDigit) { return static_cast<char>(suitDigit - '0'); }
// Black for clubs and spades, red for hearts and diamonds.
inline int pipColour(char suitDigit) { return suitDigit > '4' ? 0 : 4; }

// Takes the card at `position` out: the last card fills the gap.
void removeFromHand(Hand& hand, int position);

enum class Verdict { NameSuit, Play, Refuse };
// What becomes of the player's card against the table card.
Verdict judgeCard(Card card, char tableRank, char tableSuit);

// The computer's choice: the first card of the table suit, else the first of
// the table rank, else the first eight; 0 when nothing fits.
int chooseComputerCard(const Hand& hand, char tableRank, char tableSuit);

}  // namespace eight
