// The table screen: the player's cards, the pile, the table card, the totals
// box and the counters on the bottom row.
#include "programs/eight/eight.h"

namespace eight {
namespace {

const std::string kFrameTop = "╔═════╗"_cp;
const std::string kFrameSide = "║     ║"_cp;
const std::string kFrameBottom = "╚═════╝"_cp;
constexpr int kCardHeight = 8;

const std::string kTotalsTop = "╔════════════╗"_cp;
const std::string kTotalsSide = "║            ║"_cp;
const std::string kTotalsBottom = "╚════════════╝"_cp;
const std::string kTotalsTitle = "Totalpoäng"_cp;
const std::string kPlayerTotalField = "Du  ═► ####"_cp;
const std::string kComputerTotalField = "Jag ═► ####"_cp;

const std::string kPileRow(7, '\xB2');  // "▓"

constexpr int kFrameColour = 1;
constexpr int kFaceColour = 7;
constexpr int kPileColour = 4;
constexpr int kTotalsColour = 2;

}  // namespace

// The rank and suit go just inside the top left corner, the part that stays visible when later
// cards overlap this one.
void Eight::drawCardAt(int row, int column, Card card) {
  con.color(kFrameColour, kFaceColour);
  con.locate(row, column);
  con.print(kFrameTop);
  for (int r = row + 1; r < row + kCardHeight - 1; ++r) {
    con.locate(r, column);
    con.print(kFrameSide);
  }
  con.locate(row + kCardHeight - 1, column);
  con.print(kFrameBottom);
  con.locate(row + 1, column + 1);
  con.color(pipColour(card.suit), kFaceColour);
  // Suit '3' becomes character code 3, the heart.
  con.print(std::string{card.rank, suitSymbol(card.suit)});
}

// Cards are seven columns wide but only four apart, so they must be drawn in order, each covering
// the right part of the one before.
void Eight::drawHand() {
  int row = 1;
  int column = 6;
  for (int i = 1; i <= playerHand.count; ++i) {
    drawCardAt(row, column, playerHand.cards[static_cast<std::size_t>(i)]);
    column += 4;
    // Card 7 stands at column 30; the step to 34 starts the second row. There is no third row, so
    // the layout relies on the limit of 14 cards.
    if (column >= 32) {
      column = 6;
      row = 4;
    }
  }
}

void Eight::drawTable() {
  con.color(kFrameColour, kFaceColour);
  con.locate(15, 17);
  con.print(kFrameTop);
  for (int r = 16; r <= 21; ++r) {
    con.locate(r, 17);
    con.print(kFrameSide);
  }
  con.locate(22, 17);
  con.print(kFrameBottom);
  con.color(7, 0);
  con.print("");
  con.locate(24, 18);
  con.print("BORDET", false);
  con.locate(16, 18);
  // Takes the suit from tableSuit, not tableCard, so an eight appears with the suit the player
  // named.
  con.color(pipColour(tableSuit), kFaceColour);
  con.print(std::string{tableRank, suitSymbol(tableSuit)});
}

// The pile looks the same at any size; only the count changes, so a draw needs showCardsLeft
// alone.
void Eight::showPile() {
  con.color(kPileColour);
  for (int r = 15; r <= 22; ++r) {
    con.locate(r, 6);
    con.print(kPileRow);
  }
  showCardsLeft();
}

void Eight::showCardsLeft() {
  con.color(7, 0);
  con.locate(24, 5);
  // After the deal this shows 37: 52 cards less 14 dealt and one turned up.
  con.printUsing("Kvar = ##", {static_cast<double>(cardsLeft())}, false);
}

// Sets no colour itself, so the caller must have chosen one.
void Eight::showComputerCount() {
  con.locate(24, 26);
  con.printUsing("Jag har ## kort", {static_cast<double>(computerHand.count)}, false);
}

void Eight::drawTotalsBox() {
  con.color(kTotalsColour);
  con.locate(15, 26);
  con.print(kTotalsTop, false);
  for (int r = 16; r <= 21; ++r) {
    con.locate(r, 26);
    con.print(kTotalsSide, false);
  }
  con.locate(22, 26);
  con.print(kTotalsBottom, false);
  con.color(7);
  con.locate(16, 28);
  con.print(kTotalsTitle);
  con.locate(18, 28);
  con.printUsing(kPlayerTotalField, {static_cast<double>(playerTotal)});
  con.locate(20, 28);
  con.printUsing(kComputerTotalField, {static_cast<double>(computerTotal)});
  showComputerCount();
}

// Needs the hands and table values that deal sets. Clearing wipes the computer's count deal
// printed, and drawTotalsBox writes it again.
void Eight::drawTableScreen() {
  con.cls();
  drawTotalsBox();
  drawHand();
  drawTable();
  showPile();
}

void Eight::pause(int passes) { con.sleep(passes * kPassSeconds); }

// Six units make 6001 passes, about one second; three make about half a second.
void Eight::delayUnits(int n) { pause(n * 1000 + 1); }

}  // namespace eight
