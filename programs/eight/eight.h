// EIGHT: crazy eights, the player at the keyboard against the computer, on
// the 40-column text screen. Games follow one another while two running
// totals of penalty pips make the match; "N" at the result line (or "J" at
// the quit question) goes back to the menu.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/capitals.h"
#include "frame/program.h"
#include "programs/eight/cards.h"

namespace eight {

enum class Side { Player, Computer };

// A tone of the game's signals: Hz and clock ticks.
struct Tone {
  int frequencyHz;
  double ticks;
};

inline void playTones(console::Console& con, std::span<const Tone> tones) {
  for (const Tone& t : tones) con.tone(t.frequencyHz, t.ticks);
}

// The console time of one pass of the game's counting pauses: a refused card
// waits 9800 passes, the computer n * 1000 + 1 passes. 6000 passes make a
// second, so the computer's longest pause (before it plays) lasts about 1 s.
// Departure: [counted-pauses] counting-loop passes are console time, so a pause lasts as long on any machine
inline constexpr double kPassSeconds = 1.0 / 6000.0;

// The message line: the prompt, the questions, the refusals and the result,
// each written from its column 2.
inline constexpr int kMessageRow = 13;
inline constexpr int kMessageColumn = 2;

class Eight : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // ---- Cards, deck and hands ------------------------------------------------
  void newGameSettings();
  void shuffleNewDeck();
  void deal();
  // Moves the pile's next card to the end of the side's hand, refilling the
  // pile from the played cards first when it is used up.
  void drawCard(Side side);
  // `card` covers the table card, which goes to the played cards as it is.
  // The table shows `shownSuit`: the card's own suit, or the suit the player
  // named for an eight.
  void putOnTable(Card card, char shownSuit);
  int cardsLeft() const { return pileSize - takenCount; }
  // Every card in the game now: hands, the rest of the pile, the table card
  // and the played cards beneath it.
  std::vector<Card> cardsInPlay() const;
  Hand& hand(Side side) { return side == Side::Player ? playerHand : computerHand; }

  // ---- Table screen ------------------------------------------------------------
  void drawCardAt(int row, int column, Card card);
  void drawHand();
  void drawTable();
  void showPile();
  void showCardsLeft();
  void showComputerCount();
  void drawTotalsBox();
  void drawTableScreen();
  void pause(int passes);
  void delayUnits(int n);

  // ---- Turns ---------------------------------------------------------------------
  void turnLoop();
  // One action of the player: a play, a draw, a refused card or the quit
  // question; `turn` tells who moves next.
  void playerTurn();
  // Plays the player's card at `position`; `namedSuit` is the suit digit
  // named for an eight (ignored for other cards).
  void playCard(int position, char namedSuit);
  void playerDraws();
  void computerTurn();

  // ---- Scoring and match -----------------------------------------------------------
  void playGame();
  void scoreGame();
  void showResult();
  // Waits for "J" (returns, for the next game) or "N" (back to the menu).
  void askAgain();
  [[noreturn]] void leaveForMenu();

  // ---- The game state (open to tests) --------------------------------------------
  Hand playerHand;
  Hand computerHand;
  CardRow drawPile{};
  int pileSize = kDeckSize;
  int takenCount = 0;    // the pile's next card lies at takenCount + 1
  Card tableCard;        // the card on the table as it is
  char tableRank = ' ';  // what the table shows
  char tableSuit = ' ';
  CardRow playedRecord{};  // the played cards beneath the table card
  int recordCount = 0;
  Side turn = Side::Player;
  // Penalty pips of the match. Wide enough that no match a person can play
  // comes near their end.
  // Departure: [eight-totals] 64-bit totals, so no match a person can play overflows them
  std::int64_t playerTotal = 0;
  std::int64_t computerTotal = 0;

 protected:
  // Called whenever cards have moved (deal, draw, play).
  virtual void cardsMoved() {}

 private:
  void refill();
  void showPrompt();
  void chooseCard();
  void judgeMarkedCard();
  void refuseCard();
  char nameSuit();
  void quitQuestion();
  void computerPlays(int position);
  std::string pollKey();
  void toMessageLine() { con.locate(kMessageRow, kMessageColumn); }
  void placeMarker();

  int markerRow = 3;
  int markerColumn = 7;
  int markerIndex = 1;
  frame::CapitalsRequirement capitals;
};

}  // namespace eight
