// The player's turn: the prompt, choosing a card with the marker, judging
// it, naming a suit after an eight, drawing and the quit question.
#include "console/yes_no_question.h"
#include "programs/eight/eight.h"

namespace eight {
namespace {

const std::string kPrompt = " Välj:   Spela    Dra    Avsluta      "_cp;
const std::string kMarkerHelpStart = "<SPACE> flyttar ";
const std::string kMarkerHelpEnd = " välj med <ENTER>    "_cp;
const std::string kRefused = " Fel !  [Rätt färg,valör,8 gäller !]  "_cp;
const std::string kTooManyCards = "  Du har för många kort. Stå över !   "_cp;
const std::string kQuitQuestion = "    Vill Du sluta [J/N] ?             ";
const std::string kMarker = "≡"_cp;

// The red first letters of the prompt's words.
struct PromptLetter {
  int column;
  char letter;
};
// The prompt starts at column 2, so its S, nine characters in, stands at column 11.
constexpr std::array<PromptLetter, 3> kPromptLetters = {{{11, 'S'}, {20, 'D'}, {27, 'A'}}};

// Card columns of hand positions 1..14.
constexpr std::array<int, 15> kCardColumn = {0, 6, 10, 14, 18, 22, 26, 30, 6, 10, 14, 18, 22, 26, 30};

constexpr std::array<Tone, 4> kRefusedTones = {{{512, 2}, {645, 2}, {767, 2}, {912, 6}}};
// A key the prompt does not offer (S, D or A).
constexpr Tone kNotOfferedTone = {500, 4};
constexpr int kRefusedPausePasses = 9800;

}  // namespace

std::string Eight::pollKey() {
  for (;;) {
    std::string key = con.inkey();
    if (!key.empty()) return key;
  }
}

void Eight::showPrompt() {
  con.color(7, 0);
  toMessageLine();
  con.print(kPrompt);
  con.color(4, 0);
  for (const PromptLetter& p : kPromptLetters) {
    con.locate(kMessageRow, p.column);
    con.print(std::string(1, p.letter));
  }
  con.color(7, 0);
}

// Returns after one action. A draw, a refused card or a declined quit leaves `turn` alone, so
// turnLoop comes straight back here and the prompt is written afresh.
void Eight::playerTurn() {
  showPrompt();
  for (;;) {
    const char key = con.waitChar();
    if (key == 'S') return chooseCard();
    if (key == 'D') return playerDraws();
    if (key == 'A') return quitQuestion();
    con.tone(kNotOfferedTone.frequencyHz, kNotOfferedTone.ticks);
  }
}

// Row, column and index must change together: here all three mean card 1, whose frame starts at
// row 1, column 6.
void Eight::placeMarker() {
  markerRow = 3;
  markerColumn = 7;
  markerIndex = 1;
  con.color(1, 7);
  con.locate(markerRow, markerColumn);
  con.print(kMarker, false);
}

void Eight::chooseCard() {
  con.color(7, 0);
  toMessageLine();
  con.print(kMarkerHelpStart, false);
  con.color(9, 0);
  con.print(kMarker, false);
  con.color(7, 0);
  con.print(kMarkerHelpEnd, false);
  placeMarker();
  for (;;) {
    if (pollKey() == "\r") return judgeMarkedCard();
    markerColumn += 4;
    con.color(1, 7);
    // The row is still the old one here, so the blanks cover the marker just left, before any move
    // to the second row.
    con.locate(markerRow, markerColumn - 4);
    con.print("  ", false);
    ++markerIndex;
    if (markerIndex > playerHand.count) {
      placeMarker();
      continue;
    }
    // Seven cards fill a row: card 7 is marked at column 31, and the next step, 35, becomes column
    // 7 of the second row.
    if (markerColumn >= 35) {
      markerColumn = 7;
      markerRow = 6;
    }
    con.color(1, 7);
    con.locate(markerRow, markerColumn);
    con.print(kMarker, false);
  }
}

void Eight::judgeMarkedCard() {
  const Card card = playerHand.cards[static_cast<std::size_t>(markerIndex)];
  switch (judgeCard(card, tableRank, tableSuit)) {
    // nameSuit finishes before playCard starts, so hand and table stay unchanged while the suit is
    // asked for.
    case Verdict::NameSuit: return playCard(markerIndex, nameSuit());
    case Verdict::Play: return playCard(markerIndex, card.suit);
    case Verdict::Refuse: return refuseCard();
  }
}

// No card moves and `turn` stays with the player, who is prompted again after 9800 / 6000, about
// 1.6 seconds.
void Eight::refuseCard() {
  con.color(7, 0);
  playTones(con, kRefusedTones);
  toMessageLine();
  con.print(kRefused);
  con.color(7, 7);
  con.locate(markerRow, markerColumn);
  con.print("  ", false);
  pause(kRefusedPausePasses);
}

char Eight::nameSuit() {
  con.color(0, 7);
  toMessageLine();
  con.print(std::string(38, ' '), false);
  toMessageLine();
  con.print(" [S] = " + std::string(1, suitSymbol('6')), false);
  con.color(4, 7);
  con.print("  [H] = " + std::string(1, suitSymbol('3')) + "  [R] = " + std::string(1, suitSymbol('4')), false);
  con.color(0, 7);
  con.print("  [K] = " + std::string(1, suitSymbol('5')));
  con.color(7, 0);
  for (;;) {
    const std::string key = pollKey();
    if (key.size() != 1) continue;
    const char suit = suitDigitOfLetter(key[0]);
    // Other keys, small letters among them, give a blank, so the loop runs until S, H, R or K is
    // pressed.
    if (suit != ' ') return suit;
  }
}

void Eight::playCard(int position, char namedSuit) {
  // Taken before the removal, because the place to clear is that of the old last card.
  const int c = playerHand.count;
  // A copy, since removeFromHand overwrites or blanks this position.
  const Card card = playerHand.cards[static_cast<std::size_t>(position)];
  putOnTable(card, card.rank == '8' ? namedSuit : card.suit);
  drawTable();
  removeFromHand(playerHand, position);
  cardsMoved();
  // The last card's place goes black before the shorter hand is drawn.
  con.color(0, 0);
  // With 9 cards the cleared place starts at row 4, column 10. The text is black on black and as
  // wide as a card frame.
  const int row = c > 7 ? 4 : 1;
  for (int r = row; r < row + 8; ++r) {
    con.locate(r, kCardColumn[static_cast<std::size_t>(c)]);
    con.print("--XOUT-");
  }
  // The cleared block also cuts into the cards it overlapped, so the whole hand is drawn again.
  drawHand();
  turn = Side::Computer;
}

// A draw does not end the turn: the player may go on drawing up to 14 cards, and only a further
// request passes the turn to the computer.
void Eight::playerDraws() {
  if (playerHand.count < kHandLimit) {
    drawCard(Side::Player);
    showCardsLeft();
    drawHand();
    return;
  }
  con.color(7, 0);
  toMessageLine();
  con.print(kTooManyCards);
  turn = Side::Computer;
}

void Eight::quitQuestion() {
  con.color(7, 0);
  toMessageLine();
  con.print(kQuitQuestion, false);
  const console::YesNoQuestion question(con);
  const std::string key = pollKey();
  if (key == "J" || key == "j") leaveForMenu();
}

}  // namespace eight
