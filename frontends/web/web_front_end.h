// The web front end: the console's screen, speaker and keyboard in a browser
// page (compiled to WebAssembly). Console time is the page's clock; every
// wait hands the browser back its thread (the build unwinds the program's
// stack and rewinds it when the wait is over), so keys arrive at once and a
// waiting program costs nothing. The page (page.js) draws, sounds and lays
// out what this decides.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/front_end.h"
#include "frontends/common/audio_clock.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/speaker_synth.h"
#include "frontends/common/typematic.h"

namespace web {

class WebFrontEnd final : public console::FrontEnd, public console::Device {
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
  static float* onAudio(WebFrontEnd* self, int frames, int sampleRate, int muted);
  static void onScreenshot(WebFrontEnd* self);
  static void onSaveRecording(WebFrontEnd* self);
  // The page was given a recording to play (in kWatchPath) `speed` times as
  // fast: the run going on stops, and the recording plays next. Returns 16
  // (wake) for the page.
  static int onWatch(WebFrontEnd* self, double speed);

  // The speed of a recording the page asked to play, once.
  std::optional<double> takeWatch() { return std::exchange(watchSpeed_, std::nullopt); }
  // A recording plays (the page says so), or no longer.
  void showWatching(bool watching);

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
  // A pad's button (web_pad.cpp), and the pad's hints told to the page.
  int padInput(int kind);
  void tellPad();
  double presentIfDue(double t);

  console::Console* console_ = nullptr;
  double startMs_ = 0.0;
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
  std::optional<double> watchSpeed_;
  double pausedAtMs_ = 0.0;
  std::function<std::string()> recording_;
  std::function<std::string()> current_;
  std::string toldProgram_;
  std::uint64_t lookedAtVersion_ = 0;  // the screen at the last look that found no key
  int toldLocks_ = -1;
  bool toldSounding_ = false;
  std::vector<std::uint8_t> rgba_;  // the frame handed to the page
  std::vector<char> keyText_;       // the page writes KeyboardEvent.key here
  std::vector<float> samples_;      // one audio buffer for the page
  int synthRate_ = 0;
  // The sound is made at this rate until the page tells its own.
  static constexpr int kAssumedSampleRate = 48000;
  static constexpr int kAudioBufferFrames = 2048;  // the page asks for buffers of this size
  common::SpeakerSynth synth_{kAssumedSampleRate};
  common::AudioClock audioClock_{kAssumedSampleRate, kAudioBufferFrames};
};

}  // namespace web
