// Recording and replaying a session. The session device stands between the
// console and the front end's device and keeps console time itself: time
// passes only in waits, as on the headless console, while a real device
// still sleeps in step with it. A key from the front end enters the buffer
// at a console time inside the wait in which it arrived, and that moment is
// written down; a replay puts it into the buffer at the same moment of the
// same wait, so the programs see the same keys at the same console times on
// any front end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "console/session_file.h"

namespace console {

// The text of a session as it is played: kept whole (a front end may offer it
// as a download) and, given a path, written to that file line by line.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  // Throws ConsoleError when the file cannot be written.
  explicit SessionRecorder(const std::string& path);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  // Throws ConsoleError naming the file and the reason when a write fails
  // (once: the file is removed, and later writes only keep the text).
  void write(const std::string& text);
  // Closes the file; throws ConsoleError as write does. The failure of a
  // write, when there was one, else empty.
  void close();
  const std::string& failure() const { return failure_; }
  const std::string& text() const { return text_; }

  // The recording starts with `earlier`, the text of a run it continues.
  void resume(const std::string& earlier);
  // Keeps the text in a second file as well, as it grows, for a run to be
  // continued after it is killed; the file is locked while this run keeps
  // it. A failure there only ends the keeping: it is no part of the run.
  // Returns false when the file cannot be made.
  bool keepIn(const std::string& path);
  // The kept file goes (the run finished: nothing is left to continue).
  void forgetKept();
  // Called with every piece of text written (`fromStart`: the text begins
  // again with it, as resume() does), for a front end that keeps the run
  // elsewhere (the page, in the browser's storage).
  void onWrite(std::function<void(const std::string& text, bool fromStart)> call) { onWrite_ = std::move(call); }
  bool keeping() const { return keepFd_ >= 0; }

 private:
  void fail(int error);
  void stopKeeping();

  std::string path_;
  int fd_ = -1;
  bool regularFile_ = false;
  std::string text_;
  std::string failure_;
  std::string keepPath_;
  int keepFd_ = -1;
  std::function<void(const std::string&, bool)> onWrite_;
};

// How a run ended, for the last line of a session.
enum class SessionEnding { ProgramEnded, Stopped, ConsoleError };

// Exit code of a replay that no longer matches its recording.
inline constexpr int kReplayMismatchExitCode = 3;

class SessionDevice final : public Device, public KeyboardTap {
 public:
  // Records what happens on `inner` into `recorder`.
  SessionDevice(Device& inner, SessionRecorder& recorder);
  // Replays `session` on `inner`, `speed` times as fast as it was played (a
  // headless device takes no wall time whatever the speed).
  SessionDevice(Device& inner, Session session, double speed, bool realTime);
  // Continues `session`, a run cut short or stopped from outside: replays it
  // silently, as fast as it goes, to where it stood, and hands the keyboard
  // over there: what follows is recorded into `recorder`, which holds the
  // session's text up to that moment already (without its last line when
  // that says the run stopped). The front end's clock runs on from the
  // console time the session stood at.
  SessionDevice(Device& inner, Session session, SessionRecorder& recorder);

  // A replay that records too: it writes what it replays into `recorder`,
  // every line at the console time its recording holds, so that a replay
  // that matches writes its recording again byte for byte. `typedTimes`:
  // the times of the recording's "typed" items, in order (the console types
  // them, and may type one within a look's slack of its time).
  void recordAlso(SessionRecorder& recorder, std::vector<double> typedTimes);

  // Once the front end has set up the keyboard: a recording writes its
  // header (`start` without startTime and locks, which come from here);
  // a replay sets the recorded lock state.
  void begin(Keyboard& keyboard, SessionStart start);
  // The run is over: a recording writes its last line; a replay checks that
  // it ended as recorded. Returns the mismatch, empty when none.
  // `firstUntypedLine`: the line of the first "typed" item the console has
  // not typed, 0 when none is left.
  std::string finish(SessionEnding ending, int firstUntypedLine = 0);
  // What went wrong when a replay stopped the run with kReplayMismatchExitCode.
  const std::string& mismatch() const { return mismatch_; }
  // A key from the front end stopped the replay (at now()).
  bool stoppedByKey() const { return stoppedByKey_; }
  // A continued run has caught up and records now.
  bool handedOver() const { return handedOver_; }

  // A replay the player may take over: the front end's `key` (a letter,
  // either case) or takeOver() hands the keyboard over at that moment, and
  // from then the run is recorded into `recorder`, which starts with `text`
  // (the replayed session's own text) up to that moment. Any other key
  // stops the replay, as before.
  void allowTakeOver(SessionRecorder& recorder, std::string text, char key);
  // Takes over at the next moment the replay passes.
  void takeOver() { takeOverWanted_ = true; }
  // Called once the player has the keys (a front end changes its note).
  void onHandOver(std::function<void()> call) { onHandOver_ = std::move(call); }

  double now() override { return now_; }
  void waitUntil(double until, bool wakeOnInput) override;
  double lookSeconds() const override;
  bool endsWhenScriptIsDone() const override;

  void frontEndKey(const std::string& key) override;
  void frontEndLocks(std::uint8_t flags) override;
  bool wakesOnFrontEndLocks() const override { return recording(); }
  void scriptedKey(const std::string& key) override;
  void scriptedLockToggle(std::uint8_t lockBit) override;
  void lockReadBegins() override;
  void lockReadEnds() override { inLockRead_ = false; }

 private:
  struct Pending {
    bool isKey = true;
    std::string key;
    std::uint8_t locks = 0;
  };
  bool recording() const { return !replaying_; }
  // The time a recording of this replay writes for what happens now.
  void writeReplayed(SessionEvent event);
  void recordWait(double until, bool wakeOnInput);
  void replayWait(double until, bool wakeOnInput);
  // Console time for a front end's input that arrived now, inside the wait
  // that started at now_ and lasts until `until`.
  // none when no time the file holds is left in it.
  std::optional<double> stampFor(double until);
  void innerWait(double innerUntil);
  // Replay: lets time pass to there; false when the player took over on the
  // way (the run records from now_ on).
  [[nodiscard]] bool passTo(double consoleTime);
  void handOver();  // a continued run or a replay taken over: the player's keys from now
  void deliver(const SessionEvent& event);
  SessionEvent endingEvent(SessionEnding ending) const;  // the last line, at now()
  std::string replayMismatch(SessionEnding ending, int firstUntypedLine) const;
  [[noreturn]] void failReplay(double at, int line, const std::string& what);
  double innerTimeFor(double consoleTime) const;
  std::string timeText(double t) const;

  Device& inner_;
  SessionRecorder* recorder_ = nullptr;  // a replay may record too
  bool replaying_ = false;
  Session session_;
  std::vector<double> typedTimes_;  // replay with a recorder: the recorded "typed" times
  std::size_t nextTyped_ = 0;
  double speed_ = 1.0;
  bool realTime_ = false;
  Keyboard* keyboard_ = nullptr;
  double now_ = 0.0;
  double lookSeconds_ = kDefaultLookSeconds;
  double innerStart_ = 0.0;
  std::vector<Pending> pending_;
  std::size_t nextEvent_ = 0;
  bool stopRequested_ = false;  // replay: a key from the front end ends it
  bool stoppedByKey_ = false;
  bool endReached_ = false;             // replay: the run stopped where the recording does
  double cutShortAt_ = 0.0;             // replay: the last event of a recording without an end
  std::optional<RunEnd> deferredStop_;  // recording: the run stops as the next wait begins
  std::string mismatch_;
  SessionRecorder* continueInto_ = nullptr;  // catching up: records into this once caught up
  bool handedOver_ = false;
  bool inLockRead_ = false;
  SessionRecorder* takeOverInto_ = nullptr;  // a replay the player may take over
  std::string takeOverText_;
  char takeOverKey_ = 0;
  bool takeOverWanted_ = false;
  std::function<void()> onHandOver_;
};

}  // namespace console
