// The pad alone plays every program: each golden session's keys, typed on the
// pad (each key by the buttons that type it in the program running then,
// through the picker where no button has it), give the session's own last
// screen, from the menu through every program to its end and back.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/data_files.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "console/session_file.h"
#include "frame/program_host.h"
#include "programs/registry.h"
#include "tests/pad_device.h"

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct PadRun {
  std::string screen;
  std::string sound;  // the speaker's log
  std::vector<std::string> programs;
  std::vector<std::string> answered;  // typed by X and Y
};

PadRun play(const std::string& name, bool onPad) {
  const std::string base = std::string(KAVALUNA_SOURCE_DIR) + "/tests/replays/" + name;
  const console::Session session = console::parseSession(fileText(base + ".session"));
  // A recording cut short from outside ends where it stopped.
  const bool stopped = session.end && session.end->kind == console::SessionEvent::Kind::Stop;
  pad_testing::PadFrontEnd frontEnd(session.typed, session.start.lookSeconds,
                                    stopped ? session.end->time : console::Device::kForever, onPad);
  console::ConsoleOptions options;
  options.startTimeOfDay = session.start.timeOfDay;
  options.seed = session.start.seed;
  options.capsLock = (session.start.locks & console::kCapsLockBit) != 0;
  options.language = session.start.language;
  const std::string data = std::string(KAVALUNA_SOURCE_DIR) + "/data";
  options.locateFile = app::dataFileLocator({data + "/GAMES.FIL", "", data});
  console::Console console(frontEnd.device(), std::move(options));
  console.speaker().enableLog();
  frontEnd.attach(console);
  frame::ProgramHost host(console, programs::systemPrograms());
  try {
    host.run(session.start.program, {});
  } catch (const console::RunEnd&) {
  }
  std::ostringstream sound;
  console.speaker().writeLog(sound);
  return {console::screenText(console.screen()), sound.str(), frontEnd.programsPlayed(), frontEnd.answered()};
}

// Played on the pad, each session gives the screen and sound its keys give
// typed as keys at the same moments, and the session's own last screen. A
// key comes in while the program waits, as it comes from a window or a
// page, so a program that reads keys without waiting (SKORVATE in flight)
// sees it a step later than a script's key, typed as the program reads: its
// flight differs from the recording's, on the pad and keyboard alike.
TEST(PadPlay, EveryGoldenSessionPlayedOnThePadEndsOnItsOwnLastScreen) {
  // Each session, and what X and Y type in it: the answers to the questions
  // met (SKORVATE's another flight, EIGHT's quit and again questions), and
  // no letter of a name.
  struct Case {
    const char* name;
    const char* answered;
  } cases[] = {{"menu_tour", "nJn"},        {"eight_match", "JN"},     {"eight_win", ""},
               {"skorvate_record", ""},     {"towers_7", ""},          {"vovezu_computer_wins", ""},
               {"vovezu_rules_en", ""},     {"zudor_two_players", ""}, {"eight_match_en", "JN"},
               {"zudor_two_players_en", ""}};
  std::set<std::string> played;
  for (const Case& c : cases) {
    const std::string name = c.name;
    SCOPED_TRACE(name);
    PadRun run;
    PadRun keys;
    ASSERT_NO_THROW(run = play(name, true));
    ASSERT_NO_THROW(keys = play(name, false));
    EXPECT_EQ(run.screen, keys.screen);
    EXPECT_EQ(run.sound, keys.sound);
    if (name != "skorvate_record") {
      EXPECT_EQ(run.screen, fileText(std::string(KAVALUNA_SOURCE_DIR) + "/tests/replays/" + name + ".screen"));
    }
    played.insert(run.programs.begin(), run.programs.end());
    std::string answers;
    for (const std::string& key : run.answered) answers += key;
    EXPECT_EQ(answers, c.answered);
  }
  EXPECT_EQ(played, (std::set<std::string>{"KAVALUNA", "VELMORI", "EIGHT", "VOVEZU", "ZUDOR", "SKORVATE", "TOWERS"}));
}

}  // namespace
