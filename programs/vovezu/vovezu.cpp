// The program around the games: the start, the welcome screen with the
// introduction, the endings with their tally, another game or the farewell.
#include "programs/vovezu/vovezu.h"

#include "console/yes_no_question.h"
#include "frame/launch_guard.h"
#include "programs/program_makers.h"

namespace vovezu {
namespace {

// Credits at the foot of the welcome screen: 10 and 16 characters.
constexpr char kCreditMaker[] = " Morvalla ";
constexpr char kCreditYear[] = " Spelpaket 1989 ";
// sizeof counts the closing zero, hence the - 1. From column 5 the two credits fill columns 5-14
// and 15-30.
static_assert(sizeof kCreditMaker - 1 == 10 && sizeof kCreditYear - 1 == 16);

const std::string kWelcome = " Välkommen till "_cp;
const std::string kGameName = "3 - D I M E N S I O N E L L T    L U F F A R S C H A C K";
const std::string kStartPrompt = std::string(15, ' ') + " Tryck [ENTER] för att starta"_cp;

const std::string kComputerWon = "Hurra ! Jag vann !!!!";
const std::string kPlayerWon = "Buuuu....Stryk igen.......";
const std::string kDraw = "Oavjort.......";
constexpr double kResultSeconds = 5;

constexpr int kVariantWrongKeyHz = 243;
constexpr double kVariantWrongKeyTicks = 4;
constexpr int kReplayWrongKeyHz = 243;
constexpr double kReplayWrongKeyTicks = 5;
constexpr int kReplayWrongKeyHz2 = 368;
constexpr double kReplayWrongKeyTicks2 = 3;

}  // namespace

void Vovezu::run() {
  frame::startCheck(con, shared);
  con.color(0, 0);
  con.setGraphicsMode();
  con.cls();
  // Seeds the generator behind the computer's random moves, once for all games of this run.
  con.randomizeFromClock();
  // The question comes after a game, so at least one is played.
  do playGame();
  while (askPlayAgain());
  farewell();
}

// Plays one game from welcome to tally. title() sets titleShown, so later games skip the
// animation. startGame() must empty the cells before gameScreen(), which describes the boards from
// them, and playTurns() must finish before the ending, as it leaves winLine for the ring marks.
void Vovezu::playGame() {
  if (!titleShown) title();
  welcomeScreen();
  startGame();
  con.locate(24, 3, false);
  con.beep();
  con.print(kStartPrompt, false);
  // Serves only as a wait for ENTER; what is typed is dropped.
  con.lineInput("");
  gameScreen();
  announceEnding(playTurns());
  showTally();
}

// Sets text mode each time, because the title and the game screen before it are in graphics. The
// introduction below the heading is shown for the first game only.
void Vovezu::welcomeScreen() {
  con.setTextMode(80);
  con.color(14, 3, 3);
  con.cls();
  con.locate(24, 5, false);
  con.print(kCreditMaker, false);
  con.color(14, 1);
  con.print(kCreditYear, false);
  con.color(14, 3);
  con.locate(3, 5, false);
  con.print(kWelcome);
  con.color(1);
  // The welcome text is 16 characters and ends at column 20, so the name starts one blank column
  // after it.
  con.locate(3, 22);
  con.print(kGameName);
  // Later games keep the player's name and the level already chosen.
  if (introductionDone) return;

  con.color(4);
  introductionDone = true;
  con.locate(5, 5, false);
  con.print(" Mitt namn är "_cp, false);
  con.color(1);
  con.print("Commodore [applåder] "_cp, false);
  con.color(4);
  con.print("och jag är Din motståndare"_cp);
  con.locate(7, 5);
  playerName = con.lineInput(" Vad heter Du ? ");
  // A value other than 0 means the level is already set, as when the rules page has asked for it.
  if (shared.menuChoice == 0) askVariant();
}

void Vovezu::askVariant() {
  con.locate(19, 5, false);
  con.print(" Det finns två spelvarianter enligt nedan:"_cp);
  con.locate(20, 5, false);
  con.print(" [1] Nybörjare"_cp);
  con.locate(21, 5, false);
  con.print(" [2] Proffs");
  con.locate(22, 5, false);
  // The closing "!" has no value left, so the write stops in front of it.
  con.printUsing(" Välj variant,&, [1 eller 2] !"_cp, {playerName}, false);
  for (;;) {
    const char key = con.waitChar();
    if (key == '1' || key == '2') {
      // Stores the same levels as the rules page: key 1 gives 2, key 2 gives 3.
      shared.menuChoice = static_cast<std::int16_t>(key - '0' + 1);
      return;
    }
    con.tone(kVariantWrongKeyHz, kVariantWrongKeyTicks);
  }
}

// Rings the winning line, counts the result and holds the text for five seconds. A win relies on
// winLine from the last scan; when the computer wins, its fourth mark is already placed. A draw
// has no line to ring.
void Vovezu::announceEnding(Ending ending) {
  // The text covers only its own length of what stood on the message row.
  switch (ending) {
    case Ending::ComputerWon:
      markWinningLine();
      con.locate(23, 1, false);
      con.print(kComputerWon);
      ++computerWins;
      waitSeconds(kResultSeconds);
      break;
    case Ending::PlayerWon:
      markWinningLine();
      con.locate(23, 1, false);
      con.print(kPlayerWon);
      ++playerWins;
      waitSeconds(kResultSeconds);
      break;
    case Ending::Draw:
      con.locate(23, 1, false);
      con.print(kDraw);
      ++draws;
      waitSeconds(kResultSeconds);
      clearMessageRow();
      break;
  }
}

void Vovezu::showTally() {
  con.cls();
  con.locate(4, 1, false);
  // Counted from the player's side, so the computer's wins fill the "Losed" field.
  con.printUsing(" Won:###  Losed:###  Tie:###", {double(playerWins), double(computerWins), double(draws)});
  con.locate(7, 2, false);
  con.print("Vill Du spela igen ?, " + playerName);
}

// Accepts J or N in either case; another key sounds two tones and the wait goes on.
bool Vovezu::askPlayAgain() {
  const console::YesNoQuestion question(con);
  for (;;) {
    const char key = con.waitChar();
    if (key == 'J' || key == 'j') return true;
    if (key == 'N' || key == 'n') return false;
    con.tone(kReplayWrongKeyHz, kReplayWrongKeyTicks);
    con.tone(kReplayWrongKeyHz2, kReplayWrongKeyTicks2);
  }
}

void Vovezu::farewell() {
  // The tally was shown in graphics mode, so text mode is set again first.
  con.setTextMode(80);
  con.color(7, 0);
  con.cls();
  con.locate(9, 1, false);
  con.print("Det har varit roligt att spela mot Dig " + playerName);
  con.locate(11, 1, false);
  con.print("På återseende !"_cp);
}

}  // namespace vovezu

namespace programs {

// The caller owns the returned program.
std::unique_ptr<frame::Program> makeVovezu(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<vovezu::Vovezu>(con, block);
}

}  // namespace programs
