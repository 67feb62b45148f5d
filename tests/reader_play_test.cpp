// Played by ear: a player who hears only the screen reader's announcements
// finishes every program from the menu, in Swedish and in English: each
// rules page and the game it leads to, the games to their ends, TOWERS.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "app/data_files.h"
#include "console/keyboard.h"
#include "frame/program_host.h"
#include "frontends/common/reader_words.h"
#include "programs/registry.h"
#include "tests/reader_ear.h"
#include "tests/reader_player.h"

namespace {

using reader_ear::Player;

// What one run leaves behind, copied out of the device and the player before both go out of scope.
// When `ended` is true `failure` stays empty; a run cut short by one of the caught errors has its
// reason there instead.
struct Played {
  bool ended = false;  // the last program ended by itself
  std::string failure;
  std::vector<std::string> transcript;
  int gamesFinished = 0;
  std::size_t words = 0;
  std::size_t keys = 0;
  std::set<std::string> described;  // every line the programs described their pictures in
};

// Builds device, console and player in that order, since the console takes the device and the
// announcer inside the device is built on the console. listen() must come before run(): until then
// the device has no announcer, no ear and no console to type on.
Played playByEar(const std::string& program, std::vector<std::string> menuChoices, console::Language language) {
  reader_player::EarDevice device;
  console::ConsoleOptions options;
  options.language = language;
  // A fixed seed and a fixed start time, with a device that counts its own time, keep one run like
  // the next.
  options.seed = 7;
  options.startTimeOfDay = 12 * 3600.0;
  options.locateFile = app::dataFileLocator({"", "", std::string(KAVALUNA_SOURCE_DIR) + "/data"});
  console::Console console(device, std::move(options));
  Player player(std::move(menuChoices));
  device.listen(console, player);
  Played played;
  try {
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(program);
    played.ended = true;
  } catch (const reader_player::CannotAct& cannot) {
    // Thrown by the device from inside a wait, so it unwinds the program and the host on its way
    // here.
    played.failure = cannot.why;
  } catch (const console::RunEnd& end) {
    played.failure = "the run ended: " + std::to_string(end.exitCode);
  } catch (const console::ConsoleError& error) {
    played.failure = error.what();
  }
  // Copied after the try, so a failed run still brings along what was heard up to its failure.
  played.transcript = device.transcript;
  played.described = device.described;
  played.gamesFinished = player.gamesFinished();
  played.words = device.wordsHeard;
  played.keys = device.keysTyped;
  return played;
}

std::string lastHeard(const std::vector<std::string>& transcript) {
  std::string text;
  // With 45 lines the last 30 start at 15; with 30 or fewer the text starts at 0, as the unsigned
  // subtraction would wrap below zero.
  const std::size_t from = transcript.size() > 30 ? transcript.size() - 30 : 0;
  for (std::size_t i = from; i < transcript.size(); ++i) text += transcript[i] + "\n";
  return text;
}

struct ByEar {
  const char* name;
  const char* program;
  std::vector<std::string> menuChoices;
  // A lower bound: the test accepts more games than this.
  int games;  // games played to their end
};

class PlayedByEar : public ::testing::TestWithParam<std::tuple<ByEar, console::Language>> {};

TEST_P(PlayedByEar, FinishesFromWhatItHears) {
  const auto& [game, language] = GetParam();
  const Played played = playByEar(game.program, game.menuChoices, language);
  // READER_TRANSCRIPTS=folder keeps what was heard, for a person to read.
  if (const char* folder = std::getenv("READER_TRANSCRIPTS")) {
    // Named for the game and the language, as in Vovezu_en.txt.
    std::ofstream out(std::string(folder) + "/" + game.name + (language == console::Language::English ? "_en" : "_sv") +
                      ".txt");
    for (const std::string& line : played.transcript) out << line << "\n";
    if (!played.failure.empty()) out << "FAILED: " << played.failure << "\n";
    out << "words heard: " << played.words << ", keys typed: " << played.keys << "\n";
  }
  EXPECT_TRUE(played.ended) << played.failure << "\nheard last:\n" << lastHeard(played.transcript);
  EXPECT_GE(played.gamesFinished, game.games) << lastHeard(played.transcript);
  // Every word a picture is described in has its English.
  for (const std::string& line : played.described)
    EXPECT_EQ(common::untranslatedDescriptionWords(console::toUtf8(line)), "") << line;
  // In English nothing is said in Swedish.
  if (language == console::Language::English) {
    // The transcript also holds the player's own "> " lines, so its typed answers are checked too.
    for (const std::string& line : played.transcript)
      EXPECT_EQ(line.find_first_of("åäöÅÄÖ"), std::string::npos) << line;
  }
}

// The choices are typed at the menu in turn, and once they run out the player answers 9. A rules
// entry still expects one game, as its pages lead into it. ZUDOR expects two because the player
// takes opponent 1 first, asks for another match, then takes opponent 2 and declines.
const ByEar kGames[] = {
    {"Vovezu", "KAVALUNA", {"1"}, 1},
    {"VovezuRules", "KAVALUNA", {"2"}, 1},
    {"Skorvate", "KAVALUNA", {"3"}, 1},
    {"SkorvateInstructions", "KAVALUNA", {"4"}, 1},
    {"Eight", "KAVALUNA", {"5"}, 1},
    {"EightRules", "KAVALUNA", {"6"}, 1},
    {"ZudorBothOpponents", "KAVALUNA", {"7"}, 2},
    {"ZudorRules", "KAVALUNA", {"8"}, 1},
    {"Towers", "TOWERS", {}, 1},
};

// Nine entries in two languages make 18 tests.
INSTANTIATE_TEST_SUITE_P(EveryProgram, PlayedByEar,
                         ::testing::Combine(::testing::ValuesIn(kGames),
                                            ::testing::Values(console::Language::Swedish, console::Language::English)),
                         [](const auto& each) {
                           // Test names must be unique within the suite, so the language is joined
                           // on, as in VovezuEnglish.
                           return std::string(std::get<0>(each.param).name) +
                                  (std::get<1>(each.param) == console::Language::English ? "English" : "Swedish");
                         });

}  // namespace
