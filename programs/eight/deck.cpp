// The deck of a game: the shuffle seeded from the time of day, the deal,
// drawing with the refill from the played cards, and the table card.
#include <cmath>

#include "programs/eight/eight.h"

namespace eight {
namespace {

const std::string kShuffleText = " Vänta....Jag blandar                "_cp;
constexpr int kMixingPasses = 5;
constexpr int kTablePosition = 2 * kDealtCards + 1;  // the pile card turned up at the deal

int randomBelow(console::Console& con, int bound) {
  return static_cast<int>(std::floor(static_cast<double>(con.rnd()) * bound));
}

int digitAt(const std::string& text, std::size_t position) { return text[position - 1] - '0'; }

}  // namespace

void Eight::newGameSettings() {
  pileSize = kDeckSize;
  takenCount = 0;
  recordCount = 0;
  tableCard = Card{};
  turn = Side::Player;
}

void Eight::shuffleNewDeck() {
  con.showCursor(false);
  toMessageLine();
  con.print(kShuffleText);
  // Minutes and seconds as one number, minutes first: "hh:mm:ss" -> mmss.
  const std::string time = con.timeText();
  // A run given a seed deals the same whatever its time of day.
  const double t =
      con.clockSeed(digitAt(time, 8) + 10 * digitAt(time, 7) + 100 * digitAt(time, 5) + 1000 * digitAt(time, 4));
  // The sign and scale come from the generator as the last game left it.
  int f = 0;
  while (f == 0) f = randomBelow(con, 11) - 5;
  con.randomize(t * f);

  std::array<int, kDeckSize + 1> unused{};
  for (int i = 1; i <= kDeckSize; ++i) unused[static_cast<std::size_t>(i)] = i;
  int m = kDeckSize;
  for (int j = 1; j <= kDeckSize; ++j) {
    const auto k = static_cast<std::size_t>(randomBelow(con, m) + 1);
    drawPile[static_cast<std::size_t>(j)] = cardOfNumber(unused[k]);
    unused[k] = unused[static_cast<std::size_t>(m)];
    --m;
  }
  for (int pass = 1; pass <= kMixingPasses; ++pass) {
    for (int i = 1; i <= kDeckSize; ++i) {
      const int x = static_cast<int>(std::floor(static_cast<double>(con.rnd()) * kDeckSize + 1));
      std::swap(drawPile[static_cast<std::size_t>(i)], drawPile[static_cast<std::size_t>(x)]);
    }
  }
}

void Eight::deal() {
  for (int i = 1; i <= kDealtCards; ++i) {
    playerHand.cards[static_cast<std::size_t>(i)] = drawPile[static_cast<std::size_t>(i)];
    computerHand.cards[static_cast<std::size_t>(i)] = drawPile[static_cast<std::size_t>(i + kDealtCards)];
  }
  playerHand.count = kDealtCards;
  computerHand.count = kDealtCards;
  takenCount = kTablePosition;
  tableCard = drawPile[kTablePosition];
  tableRank = tableCard.rank;
  tableSuit = tableCard.suit;
  con.color(7, 0);
  showComputerCount();
  cardsMoved();
}

void Eight::drawCard(Side side) {
  ++takenCount;
  if (takenCount > pileSize) refill();
  Hand& h = hand(side);
  ++h.count;
  h.cards[static_cast<std::size_t>(h.count)] = drawPile[static_cast<std::size_t>(takenCount)];
  cardsMoved();
}

// The played cards beneath the table card become the new pile; the table
// card stays where it is. The record is never short of cards here: with both
// hands at 27 cards at most and one card on the table, it holds 24 or more.
// Departure: [eight-distinct-cards] the table card stays on the table when the pile is refilled from the cards beneath
// it
void Eight::refill() {
  pileSize = recordCount;
  for (int i = 1; i <= pileSize; ++i) drawPile[static_cast<std::size_t>(i)] = playedRecord[static_cast<std::size_t>(i)];
  for (int pass = 1; pass <= kMixingPasses; ++pass) {
    for (int i = 1; i <= pileSize; ++i) {
      const int x = randomBelow(con, pileSize) + 1;
      std::swap(drawPile[static_cast<std::size_t>(i)], drawPile[static_cast<std::size_t>(x)]);
    }
  }
  con.locate(24, 5);
  con.printUsing("Kvar = ##", {static_cast<double>(pileSize)}, false);
  recordCount = 0;
  takenCount = 1;
}

void Eight::putOnTable(Card card, char shownSuit) {
  // The covered card is recorded as it is, an eight with its own suit, so a
  // refilled pile holds each card once. The record cannot pass 50 cards:
  // one card lies on the table and a hand holds at least one.
  // Departure: [eight-distinct-cards] a covered card is recorded as it is (an eight with its own suit), so none is lost
  // or doubled
  if (!tableCard.empty()) playedRecord[static_cast<std::size_t>(++recordCount)] = tableCard;
  tableCard = card;
  tableRank = card.rank;
  tableSuit = shownSuit;
}

std::vector<Card> Eight::cardsInPlay() const {
  std::vector<Card> cards;
  for (const Hand* h : {&playerHand, &computerHand})
    for (int i = 1; i <= h->count; ++i) cards.push_back(h->cards[static_cast<std::size_t>(i)]);
  for (int i = takenCount + 1; i <= pileSize; ++i) cards.push_back(drawPile[static_cast<std::size_t>(i)]);
  if (!tableCard.empty()) cards.push_back(tableCard);
  for (int i = 1; i <= recordCount; ++i) cards.push_back(playedRecord[static_cast<std::size_t>(i)]);
  return cards;
}

}  // namespace eight
