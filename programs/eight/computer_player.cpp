// The computer's turn: it plays the first card that fits, or draws until
// one does, and passes once it holds 14 cards with nothing to play.
#include "programs/eight/eight.h"

namespace eight {
namespace {

const std::string kThinking = "       Mitt drag.....jag tänker       "_cp;
const std::string kMustDraw = " Skurkar...Jag måste dra ett kort.... "_cp;
const std::string kTooManyCards = "  Jag har för många kort. Står över ! "_cp;

constexpr std::array<Tone, 4> kPassTones = {{{1025, 0.5}, {512, 0.5}, {718, 1}, {840, 2}}};
constexpr std::array<Tone, 2> kDrawTones = {{{1025, 0.5}, {512, 1}}};

constexpr int kDrawDelay = 3;
constexpr int kPassDelay = 5;
constexpr int kPlayDelay = 6;

}  // namespace

void Eight::computerTurn() {
  for (;;) {
    con.color(7, 0);
    toMessageLine();
    con.print(kThinking);
    if (const int p = chooseComputerCard(computerHand, tableRank, tableSuit)) return computerPlays(p);
    if (computerHand.count >= kHandLimit) {
      playTones(con, kPassTones);
      toMessageLine();
      con.print(kTooManyCards);
      delayUnits(kPassDelay);
      turn = Side::Player;
      return;
    }
    playTones(con, kDrawTones);
    toMessageLine();
    con.print(kMustDraw);
    delayUnits(kDrawDelay);
    drawCard(Side::Computer);
    showCardsLeft();
    showComputerCount();
  }
}

void Eight::computerPlays(int position) {
  delayUnits(kPlayDelay);
  // The computer never names a suit: an eight keeps its own.
  const Card card = computerHand.cards[static_cast<std::size_t>(position)];
  putOnTable(card, card.suit);
  drawTable();
  removeFromHand(computerHand, position);
  cardsMoved();
  con.color(7, 0);
  showComputerCount();
  turn = Side::Player;
}

}  // namespace eight
