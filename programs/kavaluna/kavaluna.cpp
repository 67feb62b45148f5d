#include "programs/kavaluna/kavaluna.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "programs/kavaluna/games_file.h"
#include "programs/program_makers.h"

namespace kavaluna {
namespace {

// What entries 1-8 start; the entry itself travels on in menuChoice, so the
// rules viewer knows which game's rules to show.
constexpr std::array<const char*, 8> kEntryProgram = {
    "VOVEZU", "VELMORI", "SKORVATE", "VELMORI", "EIGHT", "VELMORI", "ZUDOR", "VELMORI",
};
constexpr int kEndEntry = 9;

// The numeric value of a key's text: its leading digits, 0 when it has none.
int keyValue(const std::string& key) {
  int value = 0;
  for (const char c : key) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void Kavaluna::run() {
  shared.launchMarker = frame::kLaunchMarkerText;
  buildKeyFrequencyTable();
  restartTune();
  drawMenuBox();
  writeLabels(readMenuLabels(con.openTextFile(kGamesFileName)));
  drawChoiceBox();
  actOn(waitForChoice());
}

// The tune goes on between keys: a key is looked for, then the next note is
// played, which waits for the one before it to end. An ignored key neither
// redraws the screen nor restarts the tune.
int Kavaluna::waitForChoice() {
  for (;;) {
    shared.menuChoice = 0;
    std::string key;
    do {
      key = con.inkey();
      playNextNote();
    } while (key.empty());
    shared.menuChoice = static_cast<std::int16_t>(keyValue(key));
    if (shared.menuChoice >= 1 && shared.menuChoice <= kEndEntry) return shared.menuChoice;
  }
}

void Kavaluna::actOn(int choice) {
  if (choice == kEndEntry) {
    con.color(14, 1, 1);
    con.cls();
    con.setTextMode(80);
    con.end();
  }
  con.chain(kEntryProgram[static_cast<std::size_t>(choice - 1)]);
}

}  // namespace kavaluna

namespace programs {

std::unique_ptr<frame::Program> makeKavaluna(console::Console& con, frame::SharedBlock& block) {
  return std::make_unique<kavaluna::Kavaluna>(con, block);
}

}  // namespace programs
