// The web front end: the console's screen, speaker and keyboard in a browser
// page (compiled to WebAssembly). Console time is the page's clock; every
// wait hands the browser back its thread (the build unwinds the program's
// stack and rewinds it when the wait is over), so keys arrive at once and a
// waiting program costs nothing. The page (page.js) draws, sounds and lays
// out what this decides.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/front_end.h"
#include "console/speaker.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/paced_time.h"
#include "frontends/common/typematic.h"
#include "frontends/web/web_reader.h"

namespace web {

class WebFrontEnd final : public console::FrontEnd, public console::Device, private console::SpeakerListener {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  console::Device& device() override { return *this; }
  void attach(console::Console& console) override;
  void detach() override;
  double now() override;
  void waitUntil(double until, bool wakeOnInput) override;
  double lookSeconds() const override { return kLookSeconds; }
  void resumeAt(double t) override;

  // The page's query string (location.search).
  std::string query() const;
  // Local time of day on the person's machine, seconds since midnight.
  double localTimeOfDay() const;
  // A line the page shows under the picture (a console error).
  void showError(const std::string& text);
  // The package has ended: the last screen stays until a key or a click.
  void waitForRestart();
  // The text the page's "Spara inspelning" saves (kavaluna.session): the
  // recording of the run so far; none (empty) when the run is not recorded.
  void offerRecording(std::function<std::string()> recording) { recording_ = std::move(recording); }
  // The name of the program running now, which the page's on-screen keys follow.
  void followProgram(std::function<std::string()> current) { current_ = std::move(current); }
  // A new run: the page's messages of the last one go.
  void clearMessages();

  // Called by the page (through the table of functions) while the program
  // waits; they never wait themselves.
  static int onInput(WebFrontEnd* self, int kind, int flags);
  static void onScreenshot(WebFrontEnd* self);
  static void onSaveRecording(WebFrontEnd* self);
  // The page was given a recording to play (in kWatchPath) `speed` times as
  // fast: the run going on stops, and the recording plays next. Returns 16
  // (wake) for the page. A file that is no recording is said on the page,
  // and the run going on goes on untouched (0).
  static int onWatch(WebFrontEnd* self, double speed);

  // The page's own control asked for a program (its name in the key
  // buffer): the run going on stops, and the program starts next.
  static int onStart(WebFrontEnd* self);
  // The program the page asked for, once.
  std::optional<std::string> takeStart() { return std::exchange(startProgram_, std::nullopt); }

  // The speed of a recording the page asked to play, once.
  std::optional<double> takeWatch() { return std::exchange(watchSpeed_, std::nullopt); }
  // A recording plays (the page says so), or no longer.
  void showWatching(bool watching);
  // Another run is wanted (a run continued): the run going on stops at its
  // next wait, or the ended one restarts.
  void stopForNext() {
    nextRun_ = true;
    if (ended_) restart_ = true;
  }
  bool takeNextRun() { return std::exchange(nextRun_, false); }
  // The wait going on returns now (a replay taken over by the page's button).
  void interruptWait() { interrupted_ = true; }
  // The page's clock reads `seconds` now: a recording watched at its own
  // pace keeps its console times on it, so its sound plays in step and its
  // first key comes as late as it came when it was recorded.
  void startClockAt(double seconds);

  // A program polling for keys wakes at most this often; a key wakes it at once.
  static constexpr double kLookSeconds = 0.025;
  // The longest a look may last while a sound plays and nothing else changes.
  static constexpr double kLongestLookSeconds = 1.0;

 private:
  int input(int kind, int flags);
  void press(const std::string& key);
  double lookUntil(double t, double until, bool wakeOnInput);
  void touchKey(const std::string& key);
  void toggleCapsLock();
  void tellPage();
  // The page's clock in seconds, standing while time stands.
  double wallSeconds() const;
  void fastForward(bool fast);
  // A pad's button (web_pad.cpp), and the pad's hints told to the page.
  int padInput(int kind);
  void tellPad();
  double presentIfDue(double t);
  // The reader's look at a wait; returns when to look again.
  double readerLook(double t, bool waitsForKey);
  // The speaker's timeline goes to the page's audio thread as it changes,
  // which makes the sound ahead and hands it to Web Audio (speaker-timeline.js).
  void scheduled(const console::SoundEvent& event) override;
  void stopped(double now) override;

  console::Console* console_ = nullptr;
  common::PacedTime paced_;  // console time on the page's clock, fast while Tab is held
  common::FramePacer pacer_;
  common::Typematic typematic_;  // held keys repeat at the PC's pace, not the browser's
  struct Pressed {
    int id = 0;
    std::string key;  // the console key it typed
    double at = 0.0;
  };
  std::optional<Pressed> pressed_;  // the last key pressed, until it repeats or is let go
  bool repeatStarted_ = false;
  common::LockSync locks_;  // the page's locks, when it knows them
  common::Gamepad gamepad_;
  bool padInUse_ = false;  // the pad was the last thing used: the page shows its buttons
  std::string toldPad_;
  bool ended_ = false;
  bool restart_ = false;
  // Console time stops while the page is hidden, and goes on from where it
  // stood at the first key after it came back.
  bool paused_ = false;
  bool holding_ = false;        // paused for the visitor to read the first screen
  double holdLeadUntil_ = 0.0;  // held, the program's start passes at once until then
  bool sawTimedWait_ = false;   // held, the program has waited a time since its scripted keys
  static constexpr double kHoldLeadSeconds = 2.0;
  std::optional<double> watchSpeed_;
  bool nextRun_ = false;
  bool interrupted_ = false;
  std::optional<std::string> startProgram_;
  double pausedAtMs_ = 0.0;
  std::function<std::string()> recording_;
  std::function<std::string()> current_;
  std::string toldProgram_;
  std::uint64_t lookedAtVersion_ = 0;  // the screen at the last look that found no key
  int toldLocks_ = -1;
  bool toldSounding_ = false;
  std::unique_ptr<WebReader> reader_;  // the page's screen reader, when it is on
  std::vector<std::uint8_t> rgba_;     // the frame handed to the page
  std::vector<char> keyText_;          // the page writes KeyboardEvent.key here
};

}  // namespace web
