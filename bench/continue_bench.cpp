// The time a person waits for a run to continue: a kept recording of 1,000
// and of 10,000 keys caught up silently to where it stood (read, parsed and
// replayed headless), as --continue and the page's "Fortsätt" do. And the
// length of a link that carries a whole game of each program.
//   build/bench/continue_bench
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/share_link.h"
#include "console/console.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"

namespace {

// A person at a window: a key from `keys` every 0.3 s of wall time, until
// `count` keys have been typed; then the window is closed.
class TypingPerson final : public console::Device {
 public:
  TypingPerson(std::vector<std::string> keys, int count) : keys_(std::move(keys)), left_(count) {}
  void attach(console::Keyboard& keyboard) { keyboard_ = &keyboard; }
  double now() override { return clock_; }
  double lookSeconds() const override { return 0.025; }
  void waitUntil(double until, bool wakeOnInput) override {
    while (nextAt_ <= until) {
      clock_ = nextAt_;
      if (left_-- == 0) throw console::RunEnd{0};
      keyboard_->press(keys_[random_() % keys_.size()]);
      nextAt_ += 0.3;
      if (wakeOnInput) return;
    }
    clock_ = until;
  }
  int typed(int count) const { return count - left_; }

 private:
  std::vector<std::string> keys_;
  int left_;
  double clock_ = 0.0;
  double nextAt_ = 1.0;
  std::mt19937 random_{34};
  console::Keyboard* keyboard_ = nullptr;
};

console::ConsoleOptions options() {
  console::ConsoleOptions o;
  o.startTimeOfDay = 12 * 3600.0;
  o.seed = 34;
  o.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR) + "/data/" + name; };
  return o;
}

// A recording of `program` played by a person typing `count` keys of `keys`.
std::string recordingOf(const std::string& program, std::vector<std::string> keys, int count) {
  TypingPerson person(std::move(keys), count);
  console::SessionRecorder recorder;
  console::SessionDevice device(person, recorder);
  console::Console console(device, options());
  person.attach(console.keyboard());
  console::SessionStart start;
  start.program = program;
  start.seed = 34;
  start.timeOfDay = 12 * 3600.0;
  device.begin(console.keyboard(), start);
  console::SessionEnding ending = console::SessionEnding::ProgramEnded;
  try {
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(program);
  } catch (const console::RunEnd&) {
    ending = console::SessionEnding::Stopped;
  }
  device.finish(ending);
  return recorder.text();
}

const std::vector<std::string> kVovezuKeys = {"1", "2", "3", "4", "\r", "j", "n"};

// Continues the recording (without its stop line) up to where it stood.
void continueOnce(const std::string& kept) {
  console::Session session = console::parseSession(kept);
  headless::HeadlessDevice headless;
  console::SessionRecorder recorder;
  recorder.resume(kept);
  const std::string program = session.start.program;
  console::ConsoleOptions o = options();
  o.script = std::move(session.typed);
  console::SessionDevice device(headless, std::move(session), recorder);
  console::Console console(device, std::move(o));
  device.begin(console.keyboard(), {});
  try {
    frame::ProgramHost host(console, programs::systemPrograms());
    host.run(program);
  } catch (const console::RunEnd&) {
  }
  if (!device.handedOver()) throw std::runtime_error("the run never caught up");
}

void BM_ContinueARun(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text = recordingOf("VOVEZU", kVovezuKeys, count);
  text.resize(text.rfind('\n', text.size() - 2) + 1);  // killed: no last line
  const console::Session session = console::parseSession(text);
  for (auto _ : state) continueOnce(text);
  state.counters["keys"] = static_cast<double>(session.events.size());
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ContinueARun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One game of each program as a person plays it, and the link that carries it.
void BM_LinkLength(benchmark::State& state) {
  struct Game {
    const char* program;
    std::vector<std::string> keys;
    int count;
  };
  const std::vector<Game> games = {
      {"KAVALUNA", {"2", "4", "6", "8", "\r", " "}, 40},
      {"VELMORI", {"\r", " ", "j", "n", "2"}, 40},
      {"VOVEZU", kVovezuKeys, 150},
      {"EIGHT", {"s", "d", "a", "h", "r", "k", "\r", " ", "1", "2", "3"}, 200},
      {"ZUDOR",
       {"2", "A", "B", "\r", "\r", console::extendedKey(console::keycode::kLeft),
        console::extendedKey(console::keycode::kRight), "\r"},
       150},
      {"SKORVATE",
       {console::extendedKey(console::keycode::kLeft), console::extendedKey(console::keycode::kRight),
        console::extendedKey(console::keycode::kUp), console::extendedKey(console::keycode::kDown), "\r", "j"},
       300},
      {"TOWERS", {"7", "\r"}, 4},
  };
  for (auto _ : state) {
    for (const Game& game : games) {
      const std::string text = recordingOf(game.program, game.keys, game.count);
      const std::string link = app::shareLink("https://example.org/kavaluna/", text);
      state.counters[std::string(game.program) + "_link"] = static_cast<double>(link.size());
      state.counters[std::string(game.program) + "_session"] = static_cast<double>(text.size());
    }
  }
}
BENCHMARK(BM_LinkLength)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
