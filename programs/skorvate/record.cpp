// The run's record: a landing that equals or beats it asks for three
// initials from the record's own alphabet.
#include <string>

#include "console/cp437.h"
#include "programs/skorvate/skorvate.h"

namespace skorvate {
namespace {

constexpr const char* kRecordTune = "T130mbc16p16c16p16d-16p16d-16e6c8";

struct PlacedText {
  int row;
  int column;
  const char* text;
};
constexpr PlacedText kNewRecord = {1, 3, "Du har satt nytt rekord !"};
constexpr PlacedText kAskInitials = {2, 8, "Skriv Dina initialer!"};
constexpr PlacedText kInitialsMark = {4, 17, "_"};

// Capitals without W, then Å Ä Ö Ç Ü Ñ.
const std::string kInitialsAlphabet = "ABCDEFGHIJKLMNOPQRSTUVXYZÅÄÖÇÜÑ"_cp;
constexpr int kInitialsRow = 4;
constexpr int kInitialsColumn = 16;  // the j-th letter stands at this column + j

constexpr int kRefusedHz = 243;
constexpr double kRefusedTicks = 2;

void place(console::Console& con, const PlacedText& placed) {
  con.locate(placed.row, placed.column);
  con.print(console::toCp437(placed.text));
}

}  // namespace

void Skorvate::checkRecord(float score) {
  if (score < recordScore) return;
  con.playMusic(kRecordTune);
  place(con, kNewRecord);
  place(con, kAskInitials);
  place(con, kInitialsMark);
  for (int j = 1; j <= static_cast<int>(recordInitials.size()); ++j) {
    std::string key;
    for (;;) {
      key = con.inkey();
      if (key.empty()) continue;
      if (key.size() == 1 && kInitialsAlphabet.find(key[0]) != std::string::npos) break;
      con.tone(kRefusedHz, kRefusedTicks);
    }
    con.locate(kInitialsRow, kInitialsColumn + j);
    con.print(key);
    recordInitials[static_cast<std::size_t>(j - 1)] = key[0];
  }
  recordScore = score;
}

}  // namespace skorvate
