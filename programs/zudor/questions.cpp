// The questions between matches: the opponent, who starts, the players'
// names, and yes or no.
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/yes_no_question.h"
#include "programs/zudor/zudor.h"

namespace zudor {
namespace {

constexpr PlacedText kOpponentQuestion[] = {
    {10, 8, "Vem blir antagonist ?"},
    {12, 14, "[<1>]  Jag"},
    {13, 14, "[<2>]  En annan gambler."},
    {15, 14, "►====► Ditt val ?"},
};
constexpr PlacedText kStartQuestion = {11, 4, "Vill Du starta matchen (J/N) ?"};
constexpr PlacedText kNamesHeading = {2, 8, "Ange Era namn ."};

constexpr char kPlayerNumberTemplate[] = "Player #";
constexpr char kNamePrompt[] = " = ";
constexpr std::size_t kNameLength = 12;
constexpr int kNameColumn = 3;

// The wrong-key signal of the opponent question: four rising tones.
constexpr int kWrongKeyTonesHz[] = {250, 500, 750, 1000};
constexpr double kWrongKeyTicks = 2.0;

constexpr char kYesNoKeys[] = "JjNn";
constexpr int kUpperCaseMask = 95;  // clears the lower-case bit

}  // namespace

// Returns only after 1 or 2; another key sounds the tones and then the prompt tune again. It is
// asked before each match, so the opponent can change between matches.
void Zudor::chooseOpponent() {
  con.cls();
  for (const PlacedText& line : kOpponentQuestion) placeText(con, line);
  opponentKind = Opponent::None;
  for (;;) {
    con.playMusic(kPromptTune);
    const char key = con.waitChar();
    if (key == '1' || key == '2') {
      opponentKind = key == '1' ? Opponent::Computer : Opponent::Player;
      return;
    }
    for (const int frequencyHz : kWrongKeyTonesHz) con.tone(frequencyHz, kWrongKeyTicks);
  }
}

void Zudor::askStartingSide() {
  con.cls();
  placeText(con, kStartQuestion);
  // Answering no gives the first move to the computer's side, yes to the human's.
  firstPlayer = askYesNo() == 'N' ? kPyramid : kSphinx;
}

void Zudor::askNames() {
  con.cls();
  placeText(con, kNamesHeading);
  for (const int player : {1, 2}) {
    std::string name;
    // An empty entry repeats the prompt in the same place, so each player ends up with a name of
    // at least one character.
    while (name.empty()) {
      // Player 1 is asked on row 5 and player 2 on row 7.
      con.locate(2 * player + 3, kNameColumn);
      con.printUsing(kPlayerNumberTemplate, {static_cast<double>(player)}, false);
      name = con.lineInput(kNamePrompt);
    }
    // The cut to 12 characters keeps the turn and result texts short enough for their rows.
    playerNames[player] = name.substr(0, kNameLength);
  }
}

char Zudor::askYesNo() {
  const console::YesNoQuestion question(con);
  for (;;) {
    const char key = con.waitChar();
    if (key != '\0' && std::string_view(kYesNoKeys).find(key) != std::string_view::npos) {
      // Folds both cases into one, so callers need to compare only with J or N: j is 106, and 106
      // & 95 = 74, which is J.
      answerKey = static_cast<char>(key & kUpperCaseMask);
      return answerKey;
    }
    con.playMusic(kPromptTune);
  }
}

}  // namespace zudor
