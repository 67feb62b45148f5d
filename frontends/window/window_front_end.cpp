#include "frontends/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/console.h"
#include "frontends/window/event_wait.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/run_clock.h"
#include "frontends/window/run_trace.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/sdl_handles.h"
#include "frontends/common/speaker_audio.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_view.h"

namespace window {
namespace {

using common::FrameDecision;
using common::FramePacer;
using common::RunClock;
using common::SpeakerAudio;

constexpr double kKeepSoundSeconds = 2.0;        // the audio runs well within this behind the clock
constexpr double kPruneEverySeconds = 1.0;
constexpr Size kSmallestWindow{320, 240};
// Whole milliseconds to wait until `seconds` from now: at least one, so a
// wait never spins.
int waitMilliseconds(double seconds) {
  if (!std::isfinite(seconds)) return -1;
  return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, static_cast<double>(INT_MAX / 2)));
}

class WindowFrontEnd final : public console::FrontEnd, public console::Device {
 public:
  WindowFrontEnd();
  console::Device& device() override { return *this; }
  void attach(console::Console& console) override;
  void detach() override;
  double now() override { return clock_.now(); }
  void waitUntil(double until, bool wakeOnInput) override;
  const WindowCounters& counters() const { return counters_; }

 private:
  void handle(const SDL_Event& event);
  void handleKeyDown(const SDL_KeyboardEvent& event);
  void run(WindowCommand command);
  void press(const std::string& key);
  void syncLocks();
  // Presents a frame when the screen or a blink phase changed and a frame
  // is due; returns when the next frame may be needed.
  double presentIfDue(double t);
  void prune(double t);
  void updateTitle();

  RunClock clock_;
  SdlVideo video_;
  WindowPtr window_;
  std::unique_ptr<WindowView> view_;
  std::unique_ptr<EventWait> eventWait_;
  bool queueEmpty_ = false;  // SDL's queue was read empty and nothing can have come since
  std::unique_ptr<SpeakerAudio> audio_;
  console::Console* console_ = nullptr;
  std::string name_ = program_invocation_short_name;
  std::uint8_t windowLocks_ = 0;

  FramePacer pacer_;
  double nextPruneAt_ = 0.0;

  WindowCounters counters_;
  RunTrace trace_;
};

WindowFrontEnd::WindowFrontEnd() {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = defaultWindowSize(Size{usable.w, usable.h});
  window_.reset(SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw console::ConsoleError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), kSmallestWindow.width, kSmallestWindow.height);
  const char* viewChoice = std::getenv("KAVALUNA_WINDOW_VIEW");
  view_ = openWindowView(window_.get(), viewChoice ? viewChoice : "");
  view_->presentBlank();
  eventWait_ = std::make_unique<EventWait>(window_.get());
  SDL_StartTextInput();
  trace_.note("view " + view_->name());
}

void WindowFrontEnd::attach(console::Console& console) {
  console_ = &console;
  // The locks as the keyboard has them now (a --caps on the command line
  // stays on until the lock itself changes).
  windowLocks_ = lockFlagsFor(SDL_GetModState());
  console.keyboard().setLockFlags(console.keyboard().lockFlags() | windowLocks_);
  audio_ = std::make_unique<SpeakerAudio>(console.speaker(), clock_);
  if (audio_->playing()) {
    counters_.audioSampleRate = audio_->sampleRate();
    counters_.audioBufferFrames = audio_->bufferFrames();
    char line[96];
    std::snprintf(line, sizeof line, "audio %d Hz, %d frames a buffer, %.1f ms behind", audio_->sampleRate(),
                  audio_->bufferFrames(), audio_->delaySeconds() * 1000.0);
    trace_.note(line);
  } else {
    trace_.note("audio none: " + audio_->silenceReason());
  }
}

void WindowFrontEnd::detach() {
  audio_.reset();  // the audio thread reads the console's speaker
  console_ = nullptr;
}

void WindowFrontEnd::waitUntil(double until, bool wakeOnInput) {
  const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
  for (;;) {
    if (!queueEmpty_) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) handle(event);
      queueEmpty_ = true;
    }
    syncLocks();
    if (wakeOnInput && console_ && console_->keyboard().inputCount() != inputBefore) return;
    const double frameAt = presentIfDue(now());
    const double t = now();
    prune(t);
    if (t >= until) return;
    // Presenting talks to the window system, which may leave events read
    // and queued: the queue is read again before the wait.
    if (!queueEmpty_) continue;
    SDL_Event event;
    bool gotEvent = false;
    queueEmpty_ = !eventWait_->wait(waitMilliseconds(std::min(until, frameAt) - t), event, gotEvent);
    if (gotEvent) handle(event);
  }
}

void WindowFrontEnd::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw console::RunEnd{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw console::RunEnd{0};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          view_->invalidate();
          pacer_.redraw();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: handleKeyDown(event.key); break;
    case SDL_TEXTINPUT:
      for (const std::string& key : consoleKeysForText(event.text.text)) press(key);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      view_->invalidate();
      pacer_.redraw();
      break;
    default: break;
  }
}

void WindowFrontEnd::handleKeyDown(const SDL_KeyboardEvent& event) {
  // Printable keys come as text input; held keys come again as repeats.
  const KeyDownAction action = actionForKeyDown(event.keysym.sym, event.keysym.mod);
  if (action.command != WindowCommand::None) {
    if (!event.repeat) run(action.command);
  } else if (!action.key.empty()) {
    press(action.key);
  }
}

void WindowFrontEnd::run(WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullscreen: {
      const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
      view_->invalidate();
      pacer_.redraw();
      break;
    }
    case WindowCommand::ToggleMute:
      if (audio_) audio_->toggleMute();
      updateTitle();
      break;
    case WindowCommand::SaveScreenshot:
      if (!console_) break;
      try {
        const std::string name = saveScreenshot(console_->screen(), name_);
        std::fprintf(stderr, "%s: screenshot saved as %s\n", name_.c_str(), name.c_str());
      } catch (const console::ConsoleError& error) {
        std::fprintf(stderr, "%s: no screenshot: %s\n", name_.c_str(), error.what());
      }
      break;
    case WindowCommand::None: break;
  }
}

void WindowFrontEnd::press(const std::string& key) {
  if (!console_ || !console_->keyboard().press(key)) return;
  ++counters_.keysDelivered;
  trace_.stamp("key");
}

void WindowFrontEnd::syncLocks() {
  // SDL keeps the lock state from key presses and from the keyboard's state
  // whenever the window gains focus; a change made elsewhere shows there.
  const std::uint8_t locks = lockFlagsFor(SDL_GetModState());
  if (locks == windowLocks_) return;
  windowLocks_ = locks;
  if (!console_) return;
  console_->keyboard().setLockFlags(locks);
  console_->keyboard().noteLockChange();
}

double WindowFrontEnd::presentIfDue(double t) {
  if (!console_) return std::numeric_limits<double>::infinity();  // nothing on the screen yet
  const console::Screen& screen = console_->screen();
  const FrameDecision decision = pacer_.decide(screen, t);
  if (decision.present) {
    const int border = screen.mode == console::ScreenMode::Text ? screen.border : screen.graphicsBackground;
    view_->present(render::renderScreen(screen, decision.phase), console::kPcColours[border & 15]);
    pacer_.presented(screen, decision, t);
    queueEmpty_ = false;
    if (counters_.framesPresented++ == 0) counters_.firstFrameAt = t;
    trace_.stamp("frame");
  }
  return decision.lookAgainAt;
}

void WindowFrontEnd::prune(double t) {
  if (!console_ || t < nextPruneAt_) return;
  console_->speaker().prune(t - kKeepSoundSeconds);
  nextPruneAt_ = t + kPruneEverySeconds;
}

void WindowFrontEnd::updateTitle() {
  const std::string title = audio_ && audio_->muted() ? name_ + " (ljud av)" : name_;
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

}  // namespace

std::unique_ptr<console::FrontEnd> makeWindowFrontEnd() { return std::make_unique<WindowFrontEnd>(); }

const WindowCounters* countersOf(const console::FrontEnd& frontEnd) {
  const auto* window = dynamic_cast<const WindowFrontEnd*>(&frontEnd);
  return window ? &window->counters() : nullptr;
}

}  // namespace window
