// The program host, the launch guard and the capitals requirement, with small
// programs of the test's own.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen_text.h"
#include "frame/capitals.h"
#include "frame/launch_guard.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "tests/harness.h"

namespace {

// A chained program: the start check, then one line of its own.
class Game final : public frame::Program {
 public:
  using Program::Program;
  // The start check comes back only when a launch marker is set, so RUNNING on the screen shows
  // that it was passed. The wait then holds the program until the key script runs out, which ends
  // the run with RunEnd.
  void run() override {
    frame::startCheck(con, shared);
    con.print("RUNNING");
    con.waitChar();
  }
};

// Stands in for the menu: sets the marker and starts the game again.
class Menu final : public frame::Program {
 public:
  using Program::Program;
  // The marker is set before the chain, so the game started with g passes its start check. The
  // choice 7 lets a test see that the shared block outlives the change of program.
  void run() override {
    ++starts;
    shared.launchMarker = frame::kLaunchMarkerText;
    shared.menuChoice = 7;
    con.print("MENU");
    if (con.waitChar() == 'g') con.chain("GAME");
  }
  // Static because the registry's factory makes a new Menu for a start and the tests hold no
  // pointer to it.
  static inline int starts = 0;
};

// Runs the two small programs under a real host. A test calls start with its keys before it uses
// con or host, which are null until then.
class Frame : public ::testing::Test {
 protected:
  Frame() {
    registry.add("GAME", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Game>(c, b); });
    registry.add("KAVALUNA", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Menu>(c, b); });
    // The counter outlives a single test, so it is set back for each fixture.
    Menu::starts = 0;
  }
  void start(const std::string& keys) {
    console::ConsoleOptions options;
    options.script = console::parseKeyScript(keys);
    con = std::make_unique<console::Console>(frontEnd.device(), std::move(options));
    // The log must be on before a program runs, or the first notes would be missing from it.
    con->speaker().enableLog();
    host = std::make_unique<frame::ProgramHost>(*con, registry);
  }
  // A row as code page 437, one byte a column.
  std::string row(int r) const { return console::toCp437(console::rowText(con->screen(), r)); }

  // Members are destroyed in reverse order, so the host goes before the console and the registry
  // it works with.
  frame::ProgramRegistry registry;
  headless::HeadlessFrontEnd frontEnd;
  std::unique_ptr<console::Console> con;
  std::unique_ptr<frame::ProgramHost> host;
};

TEST_F(Frame, StartedByItselfTheGameShowsTheGuardBoxWithItsTune) {
  start("");
  EXPECT_THROW(host->run("GAME"), console::RunEnd);  // waits in the box for 1 or 2
  // Rows and columns count from 1 but substr from 0: offset 12 with length 55 is columns 13 to 67,
  // the full width of the box.
  EXPECT_EQ(row(7).substr(12, 55), "┌─────────────[Morvalla ErrorInformation]─────────────┐"_cp);
  EXPECT_EQ(row(12).substr(12, 55), "│ spelet. Du har nu två val                           │"_cp);
  EXPECT_EQ(row(13).substr(12, 55), "└──────────────┬──────────────────────┬───────────────┘"_cp);
  EXPECT_EQ(row(17).substr(27, 24), "└─────[ Ditt val ]─────┘"_cp);
  // Column 14 of row 8 is the first cell inside the frame; the corner cell below lies outside the
  // box and is black on black.
  EXPECT_EQ(con->screen().cell(8, 14).attr, console::makeAttr(5, 7));
  EXPECT_EQ(con->screen().cell(1, 1).attr, console::makeAttr(0, 0));
  EXPECT_EQ(console::screenText(con->screen()).find("RUNNING"), std::string::npos);
  std::ostringstream log;
  con->speaker().writeLog(log);
  // The tune's first note, G of octave 3, starts at once.
  EXPECT_EQ(log.str().substr(0, 10), "0.000\t392\t");
}

TEST_F(Frame, AnswerOneEndsOnYellowOnBlueAfterTheErrorSignalForAWrongKey) {
  start("31");
  // No RunEnd here: 3 is refused with the signal, then 1 ends the program and run returns
  // normally.
  host->run("GAME");
  EXPECT_EQ(con->screen().border, 1);
  EXPECT_EQ(con->screen().cell(12, 40), (console::Cell{' ', console::makeAttr(14, 1)}));
  // Trailing blanks of a row are not in the text, so an empty screen is 25 bare line ends.
  EXPECT_EQ(console::screenText(con->screen()), std::string(25, '\n'));
  std::ostringstream log;
  con->speaker().writeLog(log);
  const std::string text = log.str();
  // The four error tones follow the whole tune in the background queue.
  for (const char* hz : {"\t240\t0.0275", "\t320\t0.0275", "\t400\t0.0275", "\t480\t0.1099"})
    EXPECT_NE(text.find(hz), std::string::npos) << hz << "\n" << text;
  EXPECT_EQ(text.find("\t240\t"), text.rfind("\t240\t"));  // once
}

TEST_F(Frame, AnswerTwoGoesToTheMenuAndTheGameThenRuns) {
  start("2g");
  // The 2 leads to the menu and g back to the game, whose own wait then finds no key left.
  EXPECT_THROW(host->run("GAME"), console::RunEnd);
  EXPECT_EQ(Menu::starts, 1);
  EXPECT_EQ(host->current(), "GAME");
  EXPECT_EQ(host->block().menuChoice, 7);
  EXPECT_NE(console::screenText(con->screen()).find("RUNNING"), std::string::npos);
}

TEST_F(Frame, AnyMarkerLetsTheGameRunWhateverTheChoice) {
  start("");
  // The marker is x and the choice -5; the RunEnd comes from the game's own wait, not from the
  // guard box.
  EXPECT_THROW(host->run("GAME", frame::SharedBlock{"x", -5}), console::RunEnd);
  EXPECT_EQ(row(1).substr(0, 7), "RUNNING");
}

TEST_F(Frame, AnUnknownProgramIsAClearError) {
  start("x");
  struct Lost final : frame::Program {
    using Program::Program;
    void run() override { con.chain("NOWHERE"); }
  };
  // Added after start has built the host, which still finds it because it looks in this same
  // registry.
  registry.add("BAD", [](console::Console& c, frame::SharedBlock& b) { return std::make_unique<Lost>(c, b); });
  try {
    host->run("BAD");
    // Reached only if run returns without an error.
    FAIL();
  } catch (const console::ConsoleError& e) {
    EXPECT_STREQ(e.what(), "the program NOWHERE cannot be started: no such program");
  }
}

TEST(Capitals, LockAlreadyOnReturnsAtOnceAndWritesNothing) {
  // Either lock is enough to satisfy the requirement.
  for (const std::string lock : {"{CapsLock}", "{NumLock}"}) {
    testing_harness::ScriptedRun run({.keys = lock});
    console::Console& con = run.console();
    con.lockFlags();  // the toggle is typed at the first read of the locks
    con.setTextMode(40);
    con.print("table");
    std::int16_t shown = 0;
    frame::CapitalsRequirement().requireCapitals(con, shown);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(run.row(1).substr(0, 5), "table");
  }
}

TEST(Capitals, WithoutLocksTheBlinkingRequestShowsUntilCapsLockGoesOn) {
  // Caps Lock comes only after three seconds, so the request has to appear and wait; the time
  // check below relies on this.
  testing_harness::ScriptedRun run({.keys = "{wait 3}{CapsLock}"});
  console::Console& con = run.console();
  con.setTextMode(40);
  con.print("table");
  std::int16_t shown = 0;
  frame::CapitalsRequirement().requireCapitals(con, shown);
  EXPECT_EQ(shown, 0);
  EXPECT_GE(con.now(), 3.0);
  // The request clears the screen, so the word printed before is gone.
  EXPECT_EQ(run.row(1), std::string(40, ' '));
  EXPECT_EQ(run.row(23), " " + std::string(" Programmet fordrar stora bokstäver ") + "   ");
  EXPECT_EQ(run.row(24), " " + std::string("        Sätt på CAPS LOCK !         ") + "   ");
  // Bit 0x80 is the blink. The message is 36 columns wide, from 2 to 37, so column 38 keeps the
  // plain black attribute.
  EXPECT_EQ(con.screen().cell(23, 2).attr, 0x80 | console::makeAttr(14, 5));
  EXPECT_EQ(con.screen().cell(24, 37).attr, 0x80 | console::makeAttr(14, 5));
  EXPECT_EQ(con.screen().cell(24, 38).attr, console::makeAttr(0, 0));
  EXPECT_EQ(con.cursorRow(), 24);  // no row end: nothing scrolled
}

}  // namespace
