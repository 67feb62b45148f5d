// The match: games one after another, each started with the launch check and
// the capitals requirement; the pips of the losing hand go to its side's
// total; the result line asks for another game or goes back to the menu.
#include "console/yes_no_question.h"
#include "frame/launch_guard.h"
#include "programs/eight/eight.h"
#include "programs/program_makers.h"

namespace eight {
namespace {

const std::string kPlayerWon = "Du  vann. 0 poäng mot ### poäng. Igen ?"_cp;
const std::string kComputerWon = "Jag vann. 0 poäng mot ### poäng. Igen ?"_cp;
// A key other than J or N at the result line's question.
constexpr Tone kNotYesOrNoTone = {234, 4};

}  // namespace

void Eight::run() {
  con.setTextMode(40);
  con.color(7, 0);
  for (;;) playGame();
}

void Eight::playGame() {
  // Black at the first game; the grey the result line left at later ones.
  con.cls();
  newGameSettings();
  frame::startCheck(con, shared, true);
  std::int16_t requestShown = 0;
  capitals.requireCapitals(con, requestShown);
  shuffleNewDeck();
  deal();
  drawTableScreen();
  turnLoop();
  scoreGame();
  showResult();
  askAgain();
}

void Eight::turnLoop() {
  turn = Side::Player;
  while (playerHand.count != 0 && computerHand.count != 0) {
    if (turn == Side::Player) {
      playerTurn();
    } else {
      computerTurn();
    }
  }
}

void Eight::scoreGame() {
  if (playerHand.count == 0) {
    computerTotal += handPips(computerHand);
  } else {
    playerTotal += handPips(playerHand);
  }
}

void Eight::showResult() {
  const bool playerWon = playerHand.count == 0;
  con.color(4, 7);
  toMessageLine();
  con.printUsing(playerWon ? kPlayerWon : kComputerWon, {static_cast<double>(playerWon ? computerTotal : playerTotal)});
}

void Eight::askAgain() {
  const console::YesNoQuestion question(con);
  for (;;) {
    const std::string key = pollKey();
    if (key == "J" || key == "j") return;
    if (key == "N" || key == "n") leaveForMenu();
    con.tone(kNotYesOrNoTone.frequencyHz, kNotYesOrNoTone.ticks);
  }
}

void Eight::leaveForMenu() {
  frame::yellowOnBlueScreen(con);
  con.chain("KAVALUNA");
}

}  // namespace eight

namespace programs {

std::unique_ptr<frame::Program> makeEight(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<eight::Eight>(con, block);
}

}  // namespace programs
