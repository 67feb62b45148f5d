// VELMORI: the page each menu entry leads to, its keys, the variant it hands
// VOVEZU, and the game each page starts.
#include "programs/velmori/velmori.h"

#include <gtest/gtest.h>

#include "tests/harness.h"
#include "tests/stand_in_games.h"

namespace {

using testing_harness::Arrival;
using testing_harness::RunSetup;
using testing_harness::ScriptedRun;
using testing_harness::setup;
using testing_harness::textAt;
using testing_harness::throughMenu;
using velmori::Page;

// A page reached through the menu, with `keys` typed on it.
struct PageRun {
  // The run is built from the keys first and driven only in the body, because runToStandIn needs
  // the finished object. If the keys run out while the page still waits, arrival.arrived is false
  // and the screen stays as the page left it, which is how the tests below look at a page.
  PageRun(std::int16_t menuChoice, const std::string& keys) : run(setup(keys, 1.0)) {
    arrival = runToStandIn(run, "VELMORI", throughMenu(menuChoice));
  }
  const console::Screen& screen() const { return run.screen(); }
  ScriptedRun run;
  Arrival arrival;
};

// Worked through: 6 halves to 3, EIGHT; 3 gives 1.5 and 5 gives 2.5, and both round to 2,
// SKORVATE; 7 gives 3.5 and 9 gives 4.5, both 4, ZUDOR. 1 gives 0.5, which rounds to 0. A result
// outside 2 to 4, such as 0, 5 or -1, falls to VOVEZU.
TEST(RulesPages, HalfTheMenuEntryRoundedChoosesThePage) {
  const std::vector<std::pair<int, Page>> cases = {
      {2, Page::Vovezu},
      {4, Page::Skorvate},
      {6, Page::Eight},
      {8, Page::Zudor},
      // Not passed by the menu: halves round to even, anything else is VOVEZU.
      {0, Page::Vovezu},
      {1, Page::Vovezu},
      {3, Page::Skorvate},
      {5, Page::Skorvate},
      {7, Page::Zudor},
      {9, Page::Zudor},
      {10, Page::Vovezu},
      {-2, Page::Vovezu},
  };
  for (const auto& [choice, page] : cases) EXPECT_EQ(velmori::pageFor(choice), page) << choice;
}

TEST(RulesPages, StartedByItselfShowsTheLaunchGuard) {
  ScriptedRun run(setup("1"));
  // No shared block is passed here, unlike the runs through throughMenu, and the program must
  // still end normally with code 0.
  EXPECT_EQ(run.run("VELMORI"), 0);
  EXPECT_TRUE(run.programEnded());
  EXPECT_EQ(run.screen().border, 1);
  EXPECT_EQ(run.screen().cell(7, 13).attr, console::makeAttr(14, 1));  // the box was there, now cleared
}

// ---- VOVEZU -------------------------------------------------------------------

TEST(VovezuPage, ShowsTheRulesAndTheVariantQuestion) {
  // Without keys the page is caught while it waits for the variant.
  PageRun page(2, "");
  EXPECT_FALSE(page.arrival.arrived);
  const console::Screen& s = page.screen();
  EXPECT_EQ(s.border, 1);
  EXPECT_EQ(s.columns, 80);
  EXPECT_EQ(textAt(s, 1, 28, 25), "┌───────────────────────┐");
  EXPECT_EQ(textAt(s, 2, 28, 25), "│ REGLER FÖR VOVEZU.EXE │");
  EXPECT_EQ(textAt(s, 3, 28, 25), "└───────────────────────┘");
  EXPECT_EQ(textAt(s, 10, 5, 54), " Tredimensionellt luffarschack spelas på fyra bräden. ");
  EXPECT_EQ(textAt(s, 12, 5, 56), " [Horisontellt ↑, vertikalt <====>, eller diagonalt / \\ ");
  // The text starts with a blank in column 5, so the arrow after "[Horisontellt " stands in column
  // 20. Its raw code is checked too: 24, a control code that must reach the screen as a glyph.
  EXPECT_EQ(s.cell(12, 20).code, 24);
  EXPECT_EQ(textAt(s, 21, 5, 11), " [2] Proffs");
  // The "&" gets an empty text; output stops ahead of the "!" field.
  EXPECT_EQ(page.run.row(22), "    " + std::string(" Välj variant,, [1 eller 2] ") + std::string(48, ' '));
  EXPECT_EQ(s.cursorRow, 22);
  // Four leading blanks and the 28 characters of the question fill columns 1 to 32, so the cursor
  // waits in column 33.
  EXPECT_EQ(s.cursorColumn, 33);
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(s.cell(10, 6).attr, console::makeAttr(14, 1));
}

TEST(VovezuPage, TheVariantKeyBecomesTheLevelAndWrongKeysSoundTheTone) {
  struct Case {
    const char* keys;
    // One above the typed digit: "1" hands over level 2 and "2" level 3. Level 1 cannot be chosen
    // on this page.
    int level;
    // One tone for each wrong character: x, the two of {Up}, 0 and the blank make 5 in the third
    // case. A {wait} types nothing and adds none.
    int wrongTones;
  };
  // A cursor key arrives as two characters, each of them wrong.
  for (const Case& c :
       {Case{"1", 2, 0}, Case{"2", 3, 0}, Case{"x{Up}0 {wait 2}2", 3, 5}, Case{"{Enter}{wait 1}1", 2, 1}}) {
    PageRun page(2, c.keys);
    ASSERT_TRUE(page.arrival.arrived) << c.keys;
    EXPECT_EQ(page.arrival.program, "VOVEZU");
    // The level travels in menuChoice, the field that held 2 when the menu started VELMORI, so the
    // page overwrites it before the handover.
    EXPECT_EQ(page.arrival.block.menuChoice, c.level) << c.keys;
    EXPECT_EQ(page.arrival.block.launchMarker, frame::kLaunchMarkerText);
    const auto tones = page.run.tones();
    EXPECT_EQ(tones.size(), static_cast<std::size_t>(c.wrongTones)) << c.keys;
    for (const auto& tone : tones) {
      EXPECT_EQ(tone.frequencyHz, 243);
      EXPECT_NEAR(tone.seconds, 4 / console::Console::kTicksPerSecond, 0.001);
    }
    EXPECT_EQ(textAt(page.screen(), 23, 5, 19), " Ett ögonblick.....");
    EXPECT_EQ(page.screen().cursorRow, 23);  // no row end, no scroll
  }
}

// ---- SKORVATE -----------------------------------------------------------------

TEST(SkorvatePages, TitleShowsBigLettersInNotesCreditsAndKeys) {
  PageRun page(4, "");
  EXPECT_FALSE(page.arrival.arrived);
  const console::Screen& s = page.screen();
  EXPECT_EQ(s.mode, console::ScreenMode::Graphics);
  EXPECT_EQ(s.columns, 40);
  // Big letters: only the note glyph (code 14) and blanks, within their rows.
  for (const auto& [first, width] : {std::pair{1, 28}, std::pair{8, 38}}) {
    // Each word is five rows high: rows 1 to 5 for the first, 8 to 12 for the second.
    for (int row = first; row < first + 5; ++row) {
      int notes = 0;
      for (int c = 1; c <= 40; ++c) {
        const int code = s.cell(row, c).code;
        EXPECT_TRUE(code == 14 || code == ' ') << row << "," << c << ": " << code;
        if (code == 14) {
          ++notes;
          EXPECT_GE(c, 6) << row;
          // The letters start in column 6. Width 28 ends at column 33; width 38 would end at 43,
          // so the limit is the screen edge at 40.
          EXPECT_LE(c, std::min(40, 5 + width)) << row;
        }
      }
      // Blanks alone would pass the checks above, so each row must also hold at least five notes.
      EXPECT_GT(notes, 4) << row;
    }
  }
  EXPECT_EQ(s.cell(1, 1).code, ' ');
  // The four credit rows all begin in column 8, with column 7 blank.
  for (int row = 19; row <= 22; ++row) {
    EXPECT_EQ(s.cell(row, 7).code, ' ') << row;
    EXPECT_NE(s.cell(row, 8).code, ' ') << row;
  }
  EXPECT_EQ(textAt(s, 24, 6, 30), "Tryck <ESC> för instruktioner.");
  EXPECT_EQ(textAt(s, 25, 9, 24), "Tryck <ENTER> för start.");
  EXPECT_EQ(s.cursorRow, 25);
  EXPECT_FALSE(s.cursorVisible);
}

TEST(SkorvatePages, EnterStartsTheGameAndOtherKeysAreIgnored) {
  PageRun page(4, "a{Up}{wait 1}{Enter}");
  ASSERT_TRUE(page.arrival.arrived);
  EXPECT_EQ(page.arrival.program, "SKORVATE");
  // Unlike the VOVEZU page, this one asks for no variant and leaves the menu's choice as it was.
  EXPECT_EQ(page.arrival.block.menuChoice, 4);
  EXPECT_EQ(page.arrival.mode, console::ScreenMode::Graphics);
  // A blank row gives only its line end, so 25 of them mean that nothing of the title is left.
  EXPECT_EQ(page.run.screenText(), std::string(25, '\n'));  // cleared first
  EXPECT_TRUE(page.run.tones().empty());
}

TEST(SkorvatePages, EscShowsTheInstructionsThenAnyKeyStartsTheGame) {
  PageRun waiting(4, "{Esc}");
  EXPECT_FALSE(waiting.arrival.arrived);
  const console::Screen& s = waiting.screen();
  EXPECT_EQ(s.cell(1, 6).code, ' ');  // the title is gone
  EXPECT_EQ(textAt(s, 6, 5, 27), "Du är kapten på rymdskeppet");
  EXPECT_EQ(textAt(s, 9, 6, 23), "Din bångstyriga farkost");
  EXPECT_EQ(textAt(s, 12, 12, 24), "← förflyttning vänster ←");
  EXPECT_EQ(textAt(s, 15, 12, 24), "↓ förflyttning ner     ↓");
  // The fuel line is a character too long: its "t" wraps, and the rest of
  // the sentence comes on the row after.
  EXPECT_EQ(textAt(s, 17, 3, 38), "Ett pip indikerar att bränslet tar slu");
  // Columns 3 to 40 take 38 of the line's 39 characters, which leaves one for column 1 here.
  EXPECT_EQ(textAt(s, 18, 1, 2), "t ");
  EXPECT_EQ(textAt(s, 19, 14, 14), "eller är slut.");
  EXPECT_EQ(textAt(s, 24, 1, 29), "Tryck på en tangent för start");
  EXPECT_EQ(s.cursorRow, 24);

  // A second run is needed because the first has already ended, out of keys, on the instructions;
  // this one repeats {Esc} and adds the key that starts the game.
  PageRun started(4, "{Esc}q");
  ASSERT_TRUE(started.arrival.arrived);
  EXPECT_EQ(started.arrival.program, "SKORVATE");
}

// ---- EIGHT and ZUDOR ---------------------------------------------------------------

TEST(EightPage, ShowsTheRulesAndOnlyEnterGoesOn) {
  // None of these keys is Enter, and the page passes over them in silence, where the VOVEZU page
  // would sound a tone for each wrong one.
  PageRun waiting(6, "x{Esc}{Up} 1");
  EXPECT_FALSE(waiting.arrival.arrived);
  EXPECT_TRUE(waiting.run.tones().empty());
  const console::Screen& s = waiting.screen();
  EXPECT_EQ(s.border, 1);
  // The heading reads ZEVAD.EXE while the program started below is EIGHT; the two texts are
  // independent.
  EXPECT_EQ(textAt(s, 2, 28, 24), "│ REGLER FÖR ZEVAD.EXE │");
  EXPECT_EQ(waiting.run.row(4), std::string(80, ' '));
  EXPECT_EQ(textAt(s, 5, 7, 52), "Detta är en hederlig vändåtta, med några avvikelser.");
  EXPECT_EQ(textAt(s, 9, 7, 66), "[3] Man kan välja att spela mot datorn eller någon eländig kompis.");
  EXPECT_EQ(textAt(s, 21, 7, 21), "    t. ex. 500 poäng.");
  EXPECT_EQ(textAt(s, 24, 24, 26), "Tryck på ENTER  för start ");
  EXPECT_EQ(s.cursorRow, 24);

  // The x ahead of Enter shows that an ignored key does not keep the page from going on.
  PageRun started(6, "x{Enter}");
  ASSERT_TRUE(started.arrival.arrived);
  EXPECT_EQ(started.arrival.program, "EIGHT");
  EXPECT_EQ(started.arrival.block.launchMarker, frame::kLaunchMarkerText);
}

TEST(ZudorPage, ShowsTheRulesAndAnyKeyGoesOnToTheGraphicsScreen) {
  PageRun waiting(8, "");
  EXPECT_FALSE(waiting.arrival.arrived);
  const console::Screen& s = waiting.screen();
  EXPECT_EQ(textAt(s, 2, 28, 24), "│ REGLER FÖR ZUDOR.EXE │");
  EXPECT_EQ(textAt(s, 5, 11, 59), "Nära de forntida pyramiderna i Giseh,inte långt från Nilen,");
  EXPECT_EQ(textAt(s, 21, 11, 21), "List lönar sig icke !");
  for (const int empty : {7, 10, 13, 17, 19}) EXPECT_EQ(waiting.run.row(empty), std::string(80, ' ')) << empty;
  EXPECT_EQ(textAt(s, 24, 26, 28), "Tryck på en tangent för spel");

  // {Left} arrives as two characters, and the first is enough to leave the page.
  for (const char* key : {"q", "{Left}", "{Esc}"}) {
    PageRun started(8, key);
    ASSERT_TRUE(started.arrival.arrived) << key;
    EXPECT_EQ(started.arrival.program, "ZUDOR");
    // The rules stand on an 80-column text screen, so the page itself must switch to graphics
    // before ZUDOR starts.
    EXPECT_EQ(started.arrival.mode, console::ScreenMode::Graphics);
  }
}

}  // namespace
