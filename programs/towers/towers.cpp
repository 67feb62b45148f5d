/*
 * Plays the three-peg disc puzzle by itself on the text screen once the player has picked the
 * number of discs. A game asks the count, draws the discs on peg 1, notes the time, runs the
 * recursive move engine and shows time and moves. Engine and drawing share the level arrays and
 * the row bookkeeping, which the start position sets up, so it must be drawn before the engine
 * runs.
 */
#include "programs/towers/towers.h"

#include <cmath>

#include "programs/program_makers.h"

namespace towers {
namespace {

constexpr int kPegColumn[4] = {0, 1, 27, 54};
constexpr int kDiscWidth = 26;
constexpr char kRefusedCountTune[] = "O4L16CECEGA";

// Four "◘", the title, four "◘": 25 characters. Code 8 shows as its glyph.
const std::string kTitleLine = std::string(4, '\x08') + " Tornen i Ferdla " + std::string(4, '\x08');

}  // namespace

// At most one day is added, so the result holds for games shorter than a day: ten seconds before
// midnight to five after gives 15.
double elapsedSeconds(double start, double stop) {
  double elapsed = stop - start;
  // Departure: [towers-midnight] a game across midnight counts on across the change of day instead of coming out
  // negative
  if (elapsed < 0.0) elapsed += console::Console::kSecondsPerDay;  // the game ran across midnight
  return elapsed;
}

void Towers::run() {
  while (playGame()) {
  }
}

// Returns one or two digits, so callers can convert the text without testing for an empty entry.
// Enter or backspace on an empty entry falls through to the refusal tone, as does a third digit.
std::string Towers::numberInputField() {
  const int originRow = con.cursorRow();
  const int originColumn = con.cursorColumn();
  con.print("..", false);
  std::string entry;
  for (;;) {
    con.locate(originRow, originColumn);
    const char key = con.waitChar();
    if (key == '\r' && !entry.empty()) return entry;
    if (key == '\b' && !entry.empty()) {
      // Blanks the old digits first, since the shorter entry would leave the last one standing.
      con.print(std::string(entry.size(), ' '), false);
      entry.pop_back();
      con.locate(originRow, originColumn);
      con.print(entry, false);
      continue;
    }
    if (entry.size() >= 2 || key < '0' || key > '9') {
      con.tone(223, 4);
      continue;
    }
    entry.push_back(key);
    con.locate(originRow, originColumn);
    con.print(entry, false);
  }
}

int Towers::askDiscCount() {
  for (;;) {
    con.locate(24, 1);
    con.print("Antal brickor" + std::string(20, ' ') + "<Efter val tryck ENTER>", false);
    con.locate(24, 15);
    con.printUsing("[# till ##]", {double(kMinDiscs), double(kMaxDiscs)}, false);
    con.locate(24, 27);
    const int value = std::stoi(numberInputField());
    if (value >= kMinDiscs && value <= kMaxDiscs) return value;
    con.playMusic(kRefusedCountTune);
  }
}

void Towers::buildDiscImages() {
  for (int d = 1; d <= discCount; ++d) {
    std::string image(kDiscWidth, ' ');
    // Centres 2d-1 blocks on the 13th character: disc 3 starts at offset 10 and is 5 wide. Beyond
    // disc 13 the offset would be negative.
    image.replace(static_cast<std::size_t>(14 - d - 1), static_cast<std::size_t>(2 * d - 1),
                  static_cast<std::size_t>(2 * d - 1), '\xDB');
    discImage[d] = image;
  }
}

void Towers::drawStartPosition() {
  con.color(7, 0);
  con.cls();
  buildDiscImages();
  for (int d = 1; d <= discCount; ++d) {
    discRow[d] = 2 + d;
    discColumn[d] = 1;
    con.locate(2 + d, 1);
    con.color(discColour(d), 0);
    con.print(discImage[d]);
  }
  con.color(14, 1);
  con.locate(1, 1);
  con.print(std::string(80, ' '), false);
  con.locate(1, 22);
  con.print(kTitleLine.substr(0, 20), false);
  con.printUsing(" för ## brickor  "_cp, {double(discCount)}, false);
  con.print(std::string(4, '\x08'), false);
  con.locate(discCount + 3, 1);
  con.color(1, 0);
  con.print(std::string(80, '\xB0'), false);
  // The row where the next disc lands on each peg. With 3 discs, peg 1 fills rows 3 to 5 and is
  // free at 2, while the empty pegs start at 5, just above the floor.
  pegFreeRow = {0, 2, discCount + 2, discCount + 2};
  levelCount[1] = discCount;
  levelFrom[1] = 1;
  levelTo[1] = 3;
  level = 0;
}

void Towers::moveDisc(int disc, int fromPeg, int toPeg) {
  ++moves;
  con.locate(1, 66);
  con.color(14, 1);
  con.printUsing(" Antal ##### ", {double(moves)}, false);
  const int targetColumn = kPegColumn[toPeg];
  con.locate(discRow[disc], discColumn[disc]);
  con.color(7, 0);
  con.print(std::string(kDiscWidth, ' '), false);
  ++pegFreeRow[fromPeg];
  con.locate(pegFreeRow[toPeg], targetColumn);
  con.color(discColour(disc), 0);
  con.print(discImage[disc], false);
  con.color(7, 0);
  discRow[disc] = pegFreeRow[toPeg];
  discColumn[disc] = targetColumn;
  --pegFreeRow[toPeg];
}

// Recursion with its arguments in the level arrays: the smaller discs go to the spare peg, the
// disc moves, and the smaller ones follow onto it. A count of 0 ends it, so the arrays need an
// entry at discCount + 1. Three discs take 7 moves.
void Towers::moveEngine() {
  ++level;
  if (levelCount[level] == 0) {
    --level;
    return;
  }
  const int disc = levelCount[level];
  const int from = levelFrom[level];
  const int to = levelTo[level];
  // The peg numbers add up to 6, so a move from 1 to 3 leaves 2.
  const int spare = 6 - from - to;
  levelCount[level + 1] = disc - 1;
  levelFrom[level + 1] = from;
  levelTo[level + 1] = spare;
  moveEngine();
  moveDisc(disc, from, to);
  levelCount[level + 1] = disc - 1;
  levelFrom[level + 1] = spare;
  levelTo[level + 1] = to;
  moveEngine();
  --level;
}

void Towers::showResult() {
  const double elapsed = elapsedSeconds(startTime, con.timer());
  con.color(14, 1);
  con.locate(2, 1);
  con.print(std::string(80, ' '), false);
  con.locate(2, 1);
  con.printUsing(" Stopptid : #### sek", {std::round(elapsed)}, false);
  con.locate(2, 27);
  con.color(15, 4);
  con.printUsing("Klart efter #### förflyttningar"_cp, {double(moves)}, false);
}

bool Towers::playGame() {
  moves = 0;
  con.showCursor(false);
  con.color(7, 0);
  con.cls();
  con.locate(1, 22);
  con.color(14, 1);
  con.print(kTitleLine);
  con.color(6, 0);
  discCount = askDiscCount();
  drawStartPosition();
  con.locate(1, 1);
  con.color(14, 1);
  con.print(" Starttid :    0 sek", false);
  startTime = con.timer();
  moveEngine();
  showResult();
  con.locate(24, 1);
  con.color(6, 0);
  con.print("Val:   0 Ny omgång  >=1 Avsluta   <Efter val tryck ENTER> "_cp, false);
  // Compared as text, so 00 ends the program just as 1 does.
  if (numberInputField() == "0") return true;
  con.locate(18, 1);
  con.color(7, 0);
  return false;
}

}  // namespace towers

namespace programs {

std::unique_ptr<frame::Program> makeTowers(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<towers::Towers>(con, block);
}

}  // namespace programs
