// The time a person waits for a run to continue: a kept recording of 1,000
// and of 10,000 keys caught up silently to where it stood (read, parsed and
// replayed headless), as --continue and the page's "Fortsätt" do. And the
// length of a link that carries a whole game of each program.
//   build/bench/continue_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/share_link.h"
#include "console/console.h"
#include "console/regular_file.h"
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
  TypingPerson(std::vector<std::string> first, std::vector<std::string> keys, int count)
      : first_(std::move(first)), keys_(std::move(keys)), left_(count) {}
  void attach(console::Keyboard& keyboard) { keyboard_ = &keyboard; }
  double now() override { return clock_; }
  double lookSeconds() const override { return 0.025; }
  void waitUntil(double until, bool wakeOnInput) override {
    while (nextAt_ <= until) {
      clock_ = nextAt_;
      if (left_-- == 0) throw console::RunEnd{0};
      keyboard_->press(typed_ < first_.size() ? first_[typed_] : keys_[random_() % keys_.size()]);
      ++typed_;
      nextAt_ += 0.3;
      if (wakeOnInput) return;
    }
    clock_ = until;
  }

 private:
  std::vector<std::string> first_;
  std::vector<std::string> keys_;
  int left_;
  std::size_t typed_ = 0;
  double clock_ = 0.0;
  double nextAt_ = 1.0;
  std::mt19937 random_{34};
  console::Keyboard* keyboard_ = nullptr;
};

console::ConsoleOptions options() {
  console::ConsoleOptions o;
  o.startTimeOfDay = 12 * 3600.0;
  o.seed = 34;
  o.capsLock = true;  // ZUDOR asks for it
  o.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR) + "/data/" + name; };
  return o;
}

// A recording of `program` played by a person typing `count` keys of `keys`.
std::string recordingOf(const std::string& program, std::vector<std::string> first, std::vector<std::string> keys,
                        int count) {
  TypingPerson person(std::move(first), std::move(keys), count);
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

// A ZUDOR match for two, pieces dropped at random and every "again?"
// answered yes: a person who never stops.
const std::vector<std::string> kZudorStart = {"2", "A", "\r", "B", "\r"};
const std::vector<std::string> kZudorKeys = {console::extendedKey(console::keycode::kLeft),
                                             console::extendedKey(console::keycode::kRight), "\r", "J"};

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
  std::string text = recordingOf("ZUDOR", kZudorStart, kZudorKeys, count);
  text.resize(text.rfind('\n', text.size() - 2) + 1);  // killed: no last line
  const console::Session session = console::parseSession(text);
  for (auto _ : state) continueOnce(text);
  state.counters["keys"] = static_cast<double>(session.events.size());
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ContinueARun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The games people played (tests/replays, each program's), and the link that carries each.
void BM_LinkLength(benchmark::State& state) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVALUNA_SOURCE_DIR) + "/tests/replays"))
    if (entry.path().extension() == ".session" && !entry.path().stem().string().ends_with("_en"))
      paths.push_back(entry.path());
  for (auto _ : state) {
    for (const auto& path : paths) {
      const std::string text = console::readRegularFile(path.string(), console::kLargestSessionFile);
      const std::string link = app::shareLink("https://example.org/kavaluna/", text);
      state.counters[path.stem().string() + "_link"] = static_cast<double>(link.size());
      state.counters[path.stem().string() + "_session"] = static_cast<double>(text.size());
    }
  }
}
BENCHMARK(BM_LinkLength)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
