// A headless device with a person at its keyboard: console time jumps as on
// the headless device, and keys are typed as time passes - a key when its
// moment comes, at once when the program blocks for one. Each wait is also
// where the running program's state is checked and a frozen screen noticed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "console/console.h"
#include "frame/program_host.h"
#include "tools/soak/typist.h"

namespace soak {

// A fault found while the programs ran: not a std::exception, so that no
// handler in a program can take it for one of its own errors.
struct SoakFault {
  std::string what;
};

// Why the device ended a session (thrown as console::RunEnd, as a closed window is).
enum class Cut { None, BudgetSpent, Excursion };

struct ProgramTally {
  std::int64_t keys = 0;
  double consoleSeconds = 0.0;
  std::int64_t starts = 0;
};

struct DeviceLimits {
  std::int64_t targetKeys = 0;        // keys typed in the target program; 0: no limit
  double targetConsoleSeconds = 0.0;  // console time spent in it; 0: no limit
  std::int64_t excursionKeys = 400;   // keys typed in other programs before the session is cut
  double frozenScreenSeconds = 3600.0;
  int typeAhead = 2;  // keys waiting in the buffer before the person waits too
};

class SoakDevice final : public console::Device {
 public:
  SoakDevice(std::string target, Typist& typist, DeviceLimits limits)
      : target_(std::move(target)), typist_(typist), limits_(limits) {}

  // The console typed at and the host whose running program is checked; a
  // new pair for every session.
  void attach(console::Console& console, const frame::ProgramHost& host);
  // Counts a start of `program` (the run's registry calls it).
  void noteStart(const std::string& program);

  double now() override { return now_; }
  void waitUntil(double until, bool wakeOnInput) override;

  Cut cut() const { return cut_; }
  void clearCut() {
    cut_ = Cut::None;
    excursion_ = 0;
    plan_.clear();
    burstLeft_ = 0;
  }
  bool budgetSpent() const;
  const std::map<std::string, ProgramTally>& tallies() const { return tallies_; }
  std::int64_t keysTyped() const { return keysTyped_; }
  std::int64_t checksMade() const { return checks_; }
  // The last keys typed, as a key script with the pauses between them.
  std::string recentKeys() const;

  // Called every so many waits (for a watchdog and progress lines).
  std::function<void()> onHeartbeat;

 private:
  void advanceTo(double t);
  // Types the next stroke, unless the buffer is full enough that the person
  // waits; false when nothing was typed.
  bool typeNext();
  // What the person does next: what they planned, or what the typist gives.
  Stroke nextStroke(const Profile& profile);
  void check();
  std::string currentProgram() const;
  const Profile& profileOf(const std::string& program);

  std::string target_;
  Typist& typist_;
  DeviceLimits limits_;
  console::Console* console_ = nullptr;
  const frame::ProgramHost* host_ = nullptr;

  double now_ = 0.0;
  double nextKeyAt_ = 0.5;
  std::int64_t keysTyped_ = 0;
  std::int64_t excursion_ = 0;
  Cut cut_ = Cut::None;
  std::map<std::string, ProgramTally> tallies_;
  std::map<std::string, Profile> profiles_;
  std::uint64_t waits_ = 0;

  // What the last check saw.
  std::int64_t checks_ = 0;
  std::uint64_t checkedVersion_ = ~0ULL;
  std::uint64_t checkedInputs_ = ~0ULL;
  std::size_t checkedKeysWaiting_ = 0;
  double checkedAt_ = 0.0;

  // The frozen-screen watch.
  std::uint64_t hashedVersion_ = ~0ULL;
  std::uint64_t screenHash_ = 0;
  double screenChangedAt_ = 0.0;
  double hashedAt_ = -1.0;
  std::int64_t strokesSinceChange_ = 0;  // keys and locks pressed, taken or not

  int burstLeft_ = 0;               // strokes left of a burst
  std::string heldKey_;             // the key held down in this burst, or none
  std::deque<Stroke> plan_;         // what the person has decided to do next
  std::deque<std::string> recent_;  // script text of the last strokes
  double lastStrokeAt_ = 0.0;
};

}  // namespace soak
