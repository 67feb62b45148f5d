// KAVALUNA: the box menu and its labels, the tune it plays while it waits,
// the keys it takes and ignores, where each entry leads, and GAMES.FIL.
#include "programs/kavaluna/kavaluna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/data_files.h"
#include "programs/kavaluna/games_file.h"
#include "tests/harness.h"
#include "tests/stand_in_games.h"

namespace {

using testing_harness::Arrival;
using testing_harness::RunSetup;
using testing_harness::ScriptedRun;
using testing_harness::setup;
using testing_harness::TempDir;
using testing_harness::textAt;
using testing_harness::Viewer;

std::string labelsFile(int count, int labels) {
  std::string text = std::to_string(count) + "\r\n";
  for (int k = 1; k <= labels; ++k) text += "Etikett nummer " + std::to_string(k) + "\r\n";
  return text;
}

// The menu drawn from `file`, waiting with no key typed.
struct DrawnMenu {
  explicit DrawnMenu(const std::string& file) : run(setup({}, 1.0, file)) { exitCode = run.run("KAVALUNA"); }
  ScriptedRun run;
  int exitCode = 0;
};

constexpr const char* kBoxTop = "┌───────────────────────────────┬───────────────────────────────┐";
constexpr const char* kHeading = "│         KAVALUNA              │        REGLERMENY             │";
constexpr const char* kSlotTop = "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │";
constexpr const char* kSlotBottom = "│ └───────────────────────────┘ │ └───────────────────────────┘ │";
constexpr const char* kBoxBottom = "└───────────────────────────────┴───────────────────────────────┘";

TEST(MenuScreen, BoxColoursAndNineLabelsInTheirSlots) {
  TempDir dir;
  DrawnMenu menu(dir.write("GAMES.FIL", labelsFile(9, 9)));
  ASSERT_EQ(menu.exitCode, 0) << menu.run.error();
  const console::Screen& s = menu.run.screen();

  EXPECT_EQ(textAt(s, 1, 8, 65), kBoxTop);
  EXPECT_EQ(textAt(s, 2, 8, 65), kHeading);
  EXPECT_EQ(textAt(s, 21, 8, 65), kBoxBottom);
  for (int slotRow = 4; slotRow <= 19; slotRow += 3) {
    EXPECT_EQ(textAt(s, slotRow - 1, 8, 65), kSlotTop) << slotRow;
    EXPECT_EQ(textAt(s, slotRow + 1, 8, 65), kSlotBottom) << slotRow;
    EXPECT_EQ(textAt(s, slotRow, 8, 3), "│ │");
    EXPECT_EQ(textAt(s, slotRow, 38, 5), "│ │ │");
    EXPECT_EQ(textAt(s, slotRow, 70, 3), "│ │");
  }
  for (int k = 1; k <= 9; ++k) {
    const int row = 4 + 3 * ((k - 1) / 2);
    const int column = k % 2 == 1 ? 11 : 43;
    const std::string label = "Etikett nummer " + std::to_string(k);
    EXPECT_EQ(textAt(s, row, column, 27), label + std::string(27 - label.size(), ' ')) << "entry " << k;
    EXPECT_EQ(s.cell(row, column).attr, console::makeAttr(15, 4));
  }
  EXPECT_EQ(textAt(s, 16, 43, 27), std::string(27, ' '));
  EXPECT_EQ(textAt(s, 19, 11, 27), std::string(27, ' '));
  EXPECT_EQ(textAt(s, 19, 43, 27), std::string(27, ' '));

  EXPECT_EQ(textAt(s, 22, 34, 12), "┌──────────┐");
  EXPECT_EQ(textAt(s, 23, 34, 12), "│ Ditt val │");
  EXPECT_EQ(textAt(s, 24, 34, 12), "└──────────┘");
  EXPECT_EQ(menu.run.row(25), std::string(80, ' '));

  EXPECT_EQ(s.cell(1, 8).attr, console::makeAttr(10, 4));
  EXPECT_EQ(s.cell(21, 72).attr, console::makeAttr(10, 4));
  EXPECT_EQ(s.cell(4, 36).attr, console::makeAttr(10, 4));  // the box's own blanks
  EXPECT_EQ(s.cell(23, 36).attr, console::makeAttr(3, 5));
  EXPECT_EQ(s.cell(1, 7).attr, console::makeAttr(0, 0));
  EXPECT_EQ(s.cell(25, 1).attr, console::makeAttr(0, 0));
  EXPECT_EQ(s.border, 0);
}

// Twelve labels fill the box; further ones are read but not shown, so the
// choice box and the top of the screen stay where they are.
TEST(MenuScreen, TwelveLabelsFillTheBoxAndMoreAreNotShown) {
  TempDir dir;
  for (const int count : {12, 14}) {
    DrawnMenu menu(dir.write("GAMES" + std::to_string(count) + ".FIL", labelsFile(count, count)));
    ASSERT_EQ(menu.exitCode, 0) << menu.run.error();
    const console::Screen& s = menu.run.screen();
    EXPECT_EQ(textAt(s, 19, 11, 17), "Etikett nummer 11") << count;
    EXPECT_EQ(textAt(s, 19, 43, 17), "Etikett nummer 12") << count;
    EXPECT_EQ(textAt(s, 1, 8, 65), kBoxTop) << count;
    EXPECT_EQ(textAt(s, 22, 34, 12), "┌──────────┐") << count;
    EXPECT_EQ(textAt(s, 23, 34, 12), "│ Ditt val │") << count;
    EXPECT_EQ(menu.run.screenText().find("nummer 13"), std::string::npos) << count;
  }
}

TEST(MenuScreen, TheShippedLabelsAreNumberedAndFitTheirSlots) {
  const auto labels =
      kavaluna::readMenuLabels(console::FieldReader::fromFile(std::string(KAVALUNA_SOURCE_DIR) + "/data/GAMES.FIL"));
  ASSERT_GE(labels.size(), 9u);
  for (std::size_t k = 1; k <= labels.size(); ++k) {
    const std::string& label = labels[k - 1];
    EXPECT_FALSE(label.empty());
    // The digit to press comes first, as nothing else on the screen says it.
    if (k <= 9) {
      EXPECT_TRUE(label.starts_with(std::to_string(k) + " ")) << console::toUtf8(label);
    }
    EXPECT_LE(label.size(), 27u) << console::toUtf8(label);  // code page 437: one byte a character
    EXPECT_EQ(label.find('?'), std::string::npos) << "a character the code page lacks: " << console::toUtf8(label);
  }
}

// ---- The tune -------------------------------------------------------------

// The tune as written down for it, and the rounded frequencies of its keys.
constexpr const char* kTunePairs =
    "44/2 49/2 53/2 56/4 53/2 56/12 45/2 50/2 54/2 57/4 54/2 57/12 46/2 51/2 55/2 58/4 55/2 58/12 "
    "47/2 52/2 56/2 59/4 56/2 59/12 0/4 42/1 0/1 42/1 0/1 42/1 0/1 47/1 0/5 51/1 0/3 42/1 0/1 42/1 "
    "0/1 42/1 0/1 47/1 0/5 51/1 0/5 30/1 0/1 30/1 0/1 35/1 0/3 47/1 0/1 47/1 0/1 46/1 0/1 46/1 0/1 "
    "44/1 0/1 44/1 0/1 42/8 0/2 42/1 0/1 42/1 0/1 42/1 0/1 46/1 0/5 49/1 0/3 42/1 0/1 42/1 0/1 42/1 "
    "0/1 46/1 0/5 49/1 0/5 37/1 0/1 37/1 0/1 30/1 0/3 54/2 56/2 54/2 52/2 51/2 49/2 47/8";
const std::map<int, int> kKeyHz = {{30, 147}, {35, 196}, {37, 221}, {42, 294}, {44, 330}, {45, 350}, {46, 371},
                                   {47, 393}, {49, 441}, {50, 467}, {51, 495}, {52, 525}, {53, 556}, {54, 589},
                                   {55, 624}, {56, 661}, {57, 700}, {58, 742}, {59, 786}};
constexpr double kTick = 1.0 / console::Console::kTicksPerSecond;
constexpr double kLogResolution = 0.0015;  // the sound log keeps milliseconds

struct ExpectedTone {
  double offsetTicks;
  int frequencyHz;
  int ticks;
};

// The audible notes of one pass, with their start in ticks from its start.
std::vector<ExpectedTone> expectedPass(int* passTicks) {
  std::vector<ExpectedTone> tones;
  std::istringstream in(kTunePairs);
  std::string pair;
  int at = 0;
  while (in >> pair) {
    const int key = std::stoi(pair.substr(0, pair.find('/')));
    const int ticks = std::stoi(pair.substr(pair.find('/') + 1));
    if (key != 0) tones.push_back({double(at), kKeyHz.at(key), ticks});
    at += ticks;
  }
  *passTicks = at;
  return tones;
}

TEST(MenuTune, KeyFrequencyTableGivesTheListedFrequencies) {
  ScriptedRun run(setup());
  frame::SharedBlock block;
  kavaluna::Kavaluna menu(run.console(), block);
  menu.buildKeyFrequencyTable();
  for (const auto& [key, hz] : kKeyHz) EXPECT_EQ(menu.toneFrequencyHz(key), hz) << "key " << key;
  for (int key = 0; key <= 6; ++key) EXPECT_EQ(menu.toneFrequencyHz(key), 32767) << "key " << key;
  EXPECT_NEAR(menu.keyFrequencyOf(7), 36.8 * std::pow(2.0, 1.0 / 12), 0.01);
  EXPECT_NEAR(menu.keyFrequencyOf(88) / menu.keyFrequencyOf(76), 2.0, 1e-3);  // an octave
  EXPECT_EQ(menu.keyFrequencyOf(89), 0.0f);
  EXPECT_EQ(menu.keyFrequencyOf(90), 0.0f);
}

// Two passes and the start of a third, listened to with nobody at the keys:
// every note as written, a pass of 226 ticks, and no gap where the tune
// loops from its last note to its first.
TEST(MenuTune, PlaysThePassesAsWrittenAndLoopsWithoutAGap) {
  ScriptedRun run(setup({}, 27.0));
  run.run("KAVALUNA");
  int passTicks = 0;
  const std::vector<ExpectedTone> pass = expectedPass(&passTicks);
  ASSERT_EQ(passTicks, 226);
  ASSERT_EQ(pass.size(), 64u);
  const auto tones = run.tones();
  ASSERT_GE(tones.size(), 2 * pass.size() + 1);
  const double start = tones[0].start;
  for (std::size_t i = 0; i <= 2 * pass.size(); ++i) {
    const ExpectedTone& want = pass[i % pass.size()];
    const double offsetTicks = want.offsetTicks + double(i / pass.size()) * passTicks;
    EXPECT_EQ(tones[i].frequencyHz, want.frequencyHz) << "tone " << i;
    EXPECT_NEAR(tones[i].seconds, want.ticks * kTick, kLogResolution) << "tone " << i;
    EXPECT_NEAR(tones[i].start - start, offsetTicks * kTick, kLogResolution) << "tone " << i;
  }
  // The last note of a pass ends where the first of the next begins.
  const auto& last = tones[pass.size() - 1];
  EXPECT_NEAR(last.start + last.seconds, tones[pass.size()].start, kLogResolution);
}

// Keys the menu does not take change nothing: the same screen, and the tune
// goes on note for note as if no key had come.
TEST(MenuKeys, IgnoredKeysLeaveScreenAndTuneAlone) {
  ScriptedRun quiet(setup({}, 8.0));
  quiet.run("KAVALUNA");
  ScriptedRun keyed(setup("{wait 0.5}0{wait 0.7}A{wait 1}{Up}{wait 0.4}{Esc}{wait 1.3}{Enter}{wait 0.3}{F1} ", 1.0));
  keyed.run("KAVALUNA");
  EXPECT_EQ(keyed.screen().cells, quiet.screen().cells);
  EXPECT_EQ(keyed.lastProgram(), "KAVALUNA");
  const auto a = quiet.tones();
  const auto b = keyed.tones();
  ASSERT_GT(b.size(), 25u);
  ASSERT_GE(a.size(), b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(b[i].frequencyHz, a[i].frequencyHz) << i;
    EXPECT_DOUBLE_EQ(b[i].start, a[i].start) << i;
  }
}

TEST(MenuKeys, AChoiceAfterIgnoredKeysStillCounts) {
  ScriptedRun run(setup("0A{Up}{wait 2}5"));
  const Arrival arrival = runToStandIn(run, "KAVALUNA", {}, Viewer::StandIn);
  ASSERT_TRUE(arrival.arrived);
  EXPECT_EQ(arrival.program, "EIGHT");
  EXPECT_EQ(arrival.block.menuChoice, 5);
}

// ---- Where each entry leads ------------------------------------------------

TEST(MenuDispatch, EachEntryStartsItsProgramWithTheEntryAsMenuChoice) {
  const std::array<const char*, 8> expected = {"VOVEZU", "VELMORI", "SKORVATE", "VELMORI",
                                               "EIGHT",  "VELMORI", "ZUDOR",    "VELMORI"};
  for (int entry = 1; entry <= 8; ++entry) {
    ScriptedRun run(setup(std::to_string(entry)));
    // What a game left behind does not matter: the menu writes both fields.
    const Arrival arrival = runToStandIn(run, "KAVALUNA", frame::SharedBlock{"", 99}, Viewer::StandIn);
    ASSERT_TRUE(arrival.arrived) << entry;
    EXPECT_EQ(arrival.program, expected[entry - 1]) << entry;
    EXPECT_EQ(arrival.block.menuChoice, entry);
    EXPECT_EQ(arrival.block.launchMarker, frame::kLaunchMarkerText);
    EXPECT_EQ(arrival.block.launchMarker.size(), 45u);
    // The key came at the first look: the note of that pass started and was
    // cut at once by the replacement, so it never sounded.
    EXPECT_TRUE(run.tones().empty()) << entry;
  }
}

TEST(MenuDispatch, TheRealSystemStartsTheChosenGameByName) {
  // Whatever state the game is in, the run goes on in it (or names it in the
  // host's error when it cannot start).
  ScriptedRun run(setup("3", 1.0));
  run.run("KAVALUNA");
  EXPECT_EQ(run.lastProgram(), "SKORVATE");
  if (!run.error().empty()) {
    EXPECT_NE(run.error().find("SKORVATE"), std::string::npos) << run.error();
  }
}

TEST(MenuDispatch, EntryNineEndsOnAClearedYellowOnBlueScreen) {
  ScriptedRun run(setup("{wait 1}9"));
  EXPECT_EQ(run.run("KAVALUNA"), 0);
  EXPECT_TRUE(run.programEnded());
  EXPECT_EQ(run.lastProgram(), "KAVALUNA");
  const console::Screen& s = run.screen();
  EXPECT_EQ(s.mode, console::ScreenMode::Text);
  EXPECT_EQ(s.columns, 80);
  EXPECT_EQ(s.border, 1);
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(s.cell(r, c), (console::Cell{' ', console::makeAttr(14, 1)})) << r << "," << c;
    }
  }
}

TEST(MenuDispatch, AGameReturningToTheMenuFindsItDrawnAfreshWithTheTuneFromItsStart) {
  // The viewer is a stand-in that goes straight back to the menu.
  ScriptedRun run(setup("{wait 3}2", 1.0));
  frame::ProgramRegistry registry;
  registry.add("KAVALUNA", programs::makeKavaluna);
  int viewerStarts = 0;
  registry.add("VELMORI", [&](console::Console& c, frame::SharedBlock& b) {
    struct Back final : frame::Program {
      using Program::Program;
      void run() override {
        con.cls();
        con.chain("KAVALUNA");
      }
    };
    ++viewerStarts;
    return std::make_unique<Back>(c, b);
  });
  frame::ProgramHost host(run.console(), registry);
  EXPECT_THROW(host.run("KAVALUNA"), console::RunEnd);
  EXPECT_EQ(viewerStarts, 1);
  EXPECT_EQ(host.block().menuChoice, 0);  // waiting again
  EXPECT_EQ(textAt(run.screen(), 1, 8, 65), kBoxTop);
  const auto tones = run.tones();
  // The key is noticed between two notes and the note after it still
  // plays; then the tune starts over from its first notes, which come
  // nowhere else in the tune.
  std::size_t afterKey = 0;
  while (afterKey < tones.size() && tones[afterKey].start < 3.0) ++afterKey;
  bool restarted = false;
  for (std::size_t j = afterKey; j + 2 < tones.size() && j <= afterKey + 2; ++j) {
    restarted = restarted ||
                (tones[j].frequencyHz == 330 && tones[j + 1].frequencyHz == 441 && tones[j + 2].frequencyHz == 556);
  }
  EXPECT_TRUE(restarted);
}

// ---- GAMES.FIL ------------------------------------------------------------------

TEST(GamesFile, FoundInTheCurrentDirectoryThenBesideTheExecutableThenInTheDataDirectory) {
  TempDir dir;
  const std::string here = dir.write("here/GAMES.FIL", "0\n");
  const std::string exe = dir.write("exe/GAMES.FIL", "0\n");
  const std::string data = dir.write("data/GAMES.FIL", "0\n");
  app::DataPlaces places{{}, dir.path() + "/exe", dir.path() + "/data"};
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() + "/here");
  const std::string first = app::locateDataFile(places, "GAMES.FIL");
  std::filesystem::remove(here);
  const std::string second = app::locateDataFile(places, "GAMES.FIL");
  std::filesystem::remove(exe);
  const std::string third = app::locateDataFile(places, "GAMES.FIL");
  std::filesystem::remove(data);
  std::string none;
  try {
    app::locateDataFile(places, "GAMES.FIL");
  } catch (const console::ConsoleError& e) {
    none = e.what();
  }
  places.gamesFile = "named/elsewhere.fil";
  const std::string named = app::locateDataFile(places, "GAMES.FIL");
  std::filesystem::current_path(cwd);

  EXPECT_EQ(first, "GAMES.FIL");
  EXPECT_EQ(second, exe);
  EXPECT_EQ(third, data);
  EXPECT_NE(none.find("GAMES.FIL not found"), std::string::npos) << none;
  EXPECT_NE(none.find(dir.path() + "/exe"), std::string::npos) << none;
  EXPECT_EQ(named, "named/elsewhere.fil");  // a named file is never looked for elsewhere
}

// Each bad file ends the menu with one message naming the file and the fault.
TEST(GamesFile, BadFilesEndTheMenuWithAClearMessage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"count-not-a-number", "nio\nEtt\n", "\"nio\" is not a number"},
      {"count-negative", "-3\n", "is negative (-3)"},
      {"count-fraction", "2.5\nEtt\nTvå\nTre\n", "is not a whole number (2.5)"},
      {"count-too-large", "40000\nEtt\n", "is too large (40000)"},
      {"fewer-labels", labelsFile(9, 5), "fewer fields than expected"},
      {"empty", "", "fewer fields than expected"},
      {"not-text", std::string("2\nEtt\nT\0v\xc3\xa5\n", 12), "line 3: not a text line"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    ScriptedRun run(setup({}, 10.0, path));
    EXPECT_EQ(run.run("KAVALUNA"), 1) << c.name;
    EXPECT_NE(run.error().find(path), std::string::npos) << c.name << ": " << run.error();
    EXPECT_NE(run.error().find(c.fault), std::string::npos) << c.name << ": " << run.error();
    EXPECT_EQ(run.error().find('\n'), std::string::npos) << c.name;
  }
  ScriptedRun missing(setup({}, 10.0, dir.path() + "/no-such.fil"));
  EXPECT_EQ(missing.run("KAVALUNA"), 1);
  EXPECT_NE(missing.error().find("cannot read " + dir.path() + "/no-such.fil"), std::string::npos) << missing.error();
}

TEST(GamesFile, AnOldFileInCodePage437AndAQuotedLabelReadAsWritten) {
  TempDir dir;
  // Code page 437: 0x84 is "ä", 0x94 is "ö". Not valid UTF-8, so read as is.
  DrawnMenu menu(dir.write("GAMES.FIL", "2\r\nR\x84tt och fel\r\n\"Spel, g\x94k och sk\x84mt\"\r\n\x1a"));
  ASSERT_EQ(menu.exitCode, 0) << menu.run.error();
  EXPECT_EQ(textAt(menu.run.screen(), 4, 11, 12), "Rätt och fel");
  EXPECT_EQ(textAt(menu.run.screen(), 4, 43, 20), "Spel, gök och skämt ");
}

// An old label file may hold code page 437's glyph codes: each shows as its
// glyph, and none rings, moves the cursor or clears the screen.
TEST(GamesFile, GlyphCodesInALabelShowAsGlyphs) {
  TempDir dir;
  // ♥ ☺ ♫, then bell, tab, home, form feed, ^Z, Esc, cursor right, left, up
  // and down, then ä (0x84 makes it a code page 437 file).
  const std::string label = "\x03\x01\x0E\x07\x09\x0B\x0C\x1A\x1B\x1C\x1D\x1E\x1F\x84!";
  DrawnMenu menu(dir.write("GAMES.FIL", "2\r\n" + label + "\r\nTv\x86\r\n"));
  ASSERT_EQ(menu.exitCode, 0) << menu.run.error();
  const console::Screen& s = menu.run.screen();
  EXPECT_EQ(textAt(s, 4, 11, 16), "♥☺♫•○♂♀→←∟↔▲▼ä! ");
  EXPECT_EQ(textAt(s, 4, 43, 3), "Två");
  EXPECT_EQ(textAt(s, 1, 8, 65), kBoxTop);  // nothing cleared
  EXPECT_EQ(textAt(s, 23, 34, 12), "│ Ditt val │");
  const auto tones = menu.run.tones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.front().frequencyHz, 330);  // the tune, no bell ahead of it
}

}  // namespace
