// Recorded sessions as --replay reads them: whatever reads back is written out
// again and reads back the same, every key and console time as the file holds
// it; and its replay on the headless console ends by itself, within a number
// of waits proportional to the console time it records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "fuzz/check.h"
#include "program_catalogue.h"
#include "programs/registry.h"

namespace {

// Longer sessions are only parsed: their replay would outlast the fuzzer's patience.
constexpr double kLongestReplayed = 20.0;

struct StepLimit {};

// The headless console, counting waits: a replay that spins on one moment
// runs into the limit.
class CountedDevice final : public console::Device {
 public:
  explicit CountedDevice(long limit) : limit_(limit) {}
  double now() override { return inner_.now(); }
  void waitUntil(double until, bool wakeOnInput) override {
    if (++steps_ > limit_) throw StepLimit{};
    inner_.waitUntil(until, wakeOnInput);
  }
  bool endsWhenScriptIsDone() const override { return true; }

 private:
  headless::HeadlessDevice inner_;
  long limit_;
  long steps_ = 0;
};

bool isProgram(const std::string& name) { return catalogue::programNamed(name) != nullptr; }

// Every look lets at least kShortestLook pass, and a program waits a few
// times between two looks at most.
void replayEnds(console::Session session) {
  const double last =
      session.end ? session.end->time : (session.events.empty() ? session.start.startTime : session.events.back().time);
  const double length = last - session.start.startTime;
  if (!isProgram(session.start.program) || length > kLongestReplayed) return;
  const long limit =
      20000 + 20 * static_cast<long>(session.events.size()) + static_cast<long>(8.0 * last / console::kShortestLook);
  CountedDevice device(limit);
  console::ConsoleOptions options;
  options.startTimeOfDay = session.start.timeOfDay;
  options.seed = session.start.seed;
  options.idleSeconds = 1.0;
  options.locateFile = [](const std::string& name) { return std::string(KAVALUNA_SOURCE_DIR "/data/") + name; };
  options.script = session.typed;
  const std::string program = session.start.program;
  console::SessionDevice replay(device, std::move(session), 1.0, false);
  console::Console console(replay, std::move(options));
  try {
    replay.begin(console.keyboard(), {});
    frame::ProgramHost(console, programs::systemPrograms()).run(program);
  } catch (const console::RunEnd&) {
  } catch (const console::ConsoleError&) {
  } catch (const console::ProgramChain&) {
  } catch (const StepLimit&) {
    fuzz::check(false, "a replay ends within waits proportional to the time it records");
  }
}

console::SessionEvent typedEvent(const console::ScriptItem& item) {
  console::SessionEvent event;
  event.kind = console::SessionEvent::Kind::Typed;
  event.time = item.at.value_or(0.0);
  event.item = item;
  return event;
}

// Events and typed items in the order of their lines.
std::string written(const console::Session& session) {
  std::string text = console::sessionHeaderText(session.start);
  std::size_t typed = 0;
  for (const console::SessionEvent& event : session.events) {
    for (; typed < session.typed.size() && session.typed[typed].line < event.line; ++typed)
      text += console::sessionEventLine(typedEvent(session.typed[typed]));
    text += console::sessionEventLine(event);
  }
  for (; typed < session.typed.size(); ++typed) text += console::sessionEventLine(typedEvent(session.typed[typed]));
  if (session.end) text += console::sessionEventLine(*session.end);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  console::Session session;
  try {
    session = console::parseSession(input);
  } catch (const console::ConsoleError&) {
    return 0;
  }
  double last = session.start.startTime;
  for (const console::SessionEvent& event : session.events) {
    fuzz::check(event.time >= last, "event times never go back");
    last = event.time;
    if (event.kind == console::SessionEvent::Kind::Key)
      fuzz::check(event.key.size() == 1 ? event.key[0] != '\0' : event.key.size() == 2 && event.key[0] == '\0',
                  "a key is one character, or 0 and a key code");
  }
  console::Session again;
  try {
    again = console::parseSession(written(session));
  } catch (const console::ConsoleError& error) {
    fuzz::check(false, "a session written out reads back");
  }
  fuzz::check(again.events.size() == session.events.size() && again.typed.size() == session.typed.size() &&
                  again.end.has_value() == session.end.has_value(),
              "the same events read back");
  for (std::size_t i = 0; i < session.typed.size(); ++i) {
    const console::ScriptItem& a = session.typed[i];
    const console::ScriptItem& b = again.typed[i];
    fuzz::check(a.kind == b.kind && a.key == b.key && a.at && b.at && *b.at == *a.at,
                "every typed item reads back exactly");
  }
  for (std::size_t i = 0; i < session.events.size(); ++i) {
    const console::SessionEvent& a = session.events[i];
    const console::SessionEvent& b = again.events[i];
    fuzz::check(a.kind == b.kind && b.time == a.time && a.key == b.key && a.locks == b.locks,
                "every event reads back exactly");
  }
  const console::SessionStart& a = session.start;
  const console::SessionStart& b = again.start;
  fuzz::check(a.program == b.program && a.seed == b.seed && a.timeOfDay == b.timeOfDay && a.locks == b.locks &&
                  b.lookSeconds == a.lookSeconds && b.startTime == a.startTime && a.gamesFile == b.gamesFile,
              "the header reads back exactly");
  replayEnds(std::move(session));
  return 0;
}
