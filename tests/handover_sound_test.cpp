// Sound across an end or a replacement: what a program left queued goes with
// it, so the next program's sound starts at once, and the sound log lists
// only what the speaker sounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "programs/program_makers.h"
#include "tests/harness.h"

namespace {

using testing_harness::RunSetup;
using testing_harness::ScriptedRun;
using testing_harness::throughMenu;

// What the next program found when it started: the console time and when the
// speaker would be free.
struct Start {
  std::string program;
  double at = -1.0;
  double speakerFreeAt = -1.0;
};

class Recorder final : public frame::Program {
 public:
  Recorder(console::Console& console, frame::SharedBlock& block, std::string name, Start& start)
      : Program(console, block), name_(std::move(name)), start_(start) {}
  void run() override { start_ = Start{name_, con.now(), con.speaker().busyUntil()}; }

 private:
  std::string name_;
  Start& start_;
};

using Maker = std::function<std::unique_ptr<frame::Program>(console::Console&, frame::SharedBlock&)>;

// Runs the real `program`; every program it hands over to is a recorder.
Start handOver(const std::string& program, const RunSetup& setup, frame::SharedBlock block) {
  const std::map<std::string, Maker> real = {
      {"VELMORI", programs::makeVelmori}, {"VOVEZU", programs::makeVovezu},     {"EIGHT", programs::makeEight},
      {"ZUDOR", programs::makeZudor},     {"SKORVATE", programs::makeSkorvate},
  };
  Start start;
  frame::ProgramRegistry registry;
  for (const char* name : {"KAVALUNA", "VELMORI", "VOVEZU", "EIGHT", "ZUDOR", "SKORVATE"}) {
    if (name == program) {
      registry.add(name, real.at(name));
    } else {
      registry.add(name, [name = std::string(name), &start](console::Console& c, frame::SharedBlock& b) {
        return std::make_unique<Recorder>(c, b, name, start);
      });
    }
  }
  ScriptedRun run(setup);
  frame::ProgramHost host(run.console(), registry);
  try {
    host.run(program, std::move(block));
  } catch (const console::RunEnd&) {
  }
  return start;
}

std::string zudorMatchThen(const std::string& answer) {
  // The computer begins; four drops into column 2 and 8 end the match.
  std::string keys = "1J";
  for (const int column : {2, 8, 2, 8}) {
    for (int c = column; c < 5; ++c) keys += "{Left}";
    for (int c = 5; c < column; ++c) keys += "{Right}";
    keys += "{Enter}";
  }
  return keys + answer;
}

TEST(HandOverSound, TheNextProgramFindsTheSpeakerFree) {
  struct Case {
    const char* program;
    std::string keys;
    frame::SharedBlock block;
    const char* next;
  };
  const Case cases[] = {
      // The launch guard's "2" while its tune is queued.
      {"VELMORI", "2", {}, "KAVALUNA"},
      {"VOVEZU", "{wait 1}2", {}, "KAVALUNA"},
      {"EIGHT", "2", {}, "KAVALUNA"},
      {"ZUDOR", "{wait 3}2", {}, "KAVALUNA"},
      {"SKORVATE", "2", {}, "KAVALUNA"},
      // The rules viewer's wrong-key tone still sounding as the game starts.
      {"VELMORI", "x1", throughMenu(2), "VOVEZU"},
      // SKORVATE's "n" while the crash still sounds in the background.
      {"SKORVATE", "{wait 6}n", throughMenu(3), "KAVALUNA"},
      // ZUDOR's farewell right after the question's tune.
      {"ZUDOR", zudorMatchThen("N"), throughMenu(7), "KAVALUNA"},
  };
  for (const Case& c : cases) {
    const Start start = handOver(c.program, RunSetup{.keys = c.keys, .capsLock = true}, c.block);
    ASSERT_EQ(start.program, c.next) << c.program << " " << c.keys;
    EXPECT_LE(start.speakerFreeAt, start.at) << c.program << " " << c.keys;
  }
}

TEST(HandOverSound, TheMenuTuneStartsAtOnceAfterTheGuard) {
  // The guard first looks for a key about 3 s into its tune (the queue takes
  // the tune's second string only then); its "2" starts the menu, whose tune
  // begins at once and which takes the "9" a second later.
  ScriptedRun run(RunSetup{.keys = "2{wait 1}9"});
  run.run("VELMORI");
  EXPECT_TRUE(run.programEnded());
  EXPECT_EQ(run.lastProgram(), "KAVALUNA");
  EXPECT_LT(run.now(), 4.5);
  const auto tones = run.tones();
  // The menu's opening: 330 Hz, then 441 Hz, each for two ticks.
  std::size_t i = 0;
  while (i + 1 < tones.size() && !(tones[i].frequencyHz == 330 && tones[i + 1].frequencyHz == 441)) ++i;
  ASSERT_LT(i + 1, tones.size());
  EXPECT_LT(tones[i].start, 3.2);
  EXPECT_NEAR(tones[i].seconds, 2 / console::Console::kTicksPerSecond, 1e-4);
  EXPECT_NEAR(tones[i + 1].start, tones[i].start + tones[i].seconds, 1e-3);
}

TEST(HandOverSound, TheLogOfAProgramEndedEarlyHoldsOnlyWhatSounded) {
  // "3" queues the error tones behind the guard's tune; "1" then ends the
  // program, long before the tune is over.
  for (const char* keys : {"31", "3{wait 0.7}1", "3{wait 1.4}1"}) {
    ScriptedRun run(RunSetup{.keys = keys});
    run.run("VELMORI");
    ASSERT_TRUE(run.programEnded()) << keys;
    const double end = run.now();
    EXPECT_LT(end, 6.0) << keys;
    const auto tones = run.tones();
    ASSERT_FALSE(tones.empty()) << keys;
    for (const auto& tone : tones) {
      EXPECT_LE(tone.start + tone.seconds, end + 1e-3) << keys << " " << tone.start;
      EXPECT_NE(tone.frequencyHz, 240) << keys << ": an error tone that never sounded";
    }
    EXPECT_GT(tones.back().start + tones.back().seconds, end - 0.2) << keys;
  }
}

}  // namespace
