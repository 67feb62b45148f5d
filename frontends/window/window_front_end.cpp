#include "frontends/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/quoted.h"
#include "frontends/common/border.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/gamepad.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/pad_words.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/screenshot_place.h"
#include "frontends/common/speaker_audio.h"
#include "frontends/common/typematic.h"
#include "frontends/common/words.h"
#include "frontends/window/event_wait.h"
#include "frontends/window/icccm_name.h"
#include "frontends/window/picture_note.h"
#include "frontends/window/run_trace.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/sdl_handles.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_pad.h"
#include "frontends/window/window_settings.h"
#include "frontends/window/window_view.h"

namespace window {
namespace {

using common::FramePacer;
using common::RunClock;
using common::SpeakerAudio;
using common::Typematic;

constexpr Size kSmallestWindow{320, 240};
constexpr double kTitleNoteSeconds = 4.0;  // how long the title names a screenshot
constexpr double kLongNoteSeconds = 10.0;  // how long the title says a run can be continued
// The package's name in the window's title, after the running program's.
constexpr const char* kPackageName = "KAVALUNA";
// Whole milliseconds to wait until `seconds` from now: at least one, so a
// wait never spins.
int waitMilliseconds(double seconds) {
  if (!std::isfinite(seconds)) return -1;
  return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, static_cast<double>(INT_MAX / 2)));
}

class WindowFrontEnd final : public console::FrontEnd, public console::Device {
 public:
  WindowFrontEnd(std::string programName, bool muted);
  ~WindowFrontEnd() override;
  console::Device& device() override { return *this; }
  void attach(console::Console& console) override;
  void setRunNote(const std::string& note) override {
    runNote_ = note;
    updateTitle();
  }
  void showNote(const std::string& note) override {
    titleNote_ = note;
    titleNoteUntil_ = now() + kLongNoteSeconds;
    updateTitle();
  }
  void programsEnded() override;
  void detach() override;
  double now() override { return clock_.now(); }
  void waitUntil(double until, bool wakeOnInput) override;
  void resumeAt(double t) override { clock_.resumeAt(t); }
  const WindowCounters& counters() const { return counters_; }

 private:
  void handle(const SDL_Event& event);
  void handleKeyDown(const SDL_KeyboardEvent& event);
  void handleText(const char* text);
  void typeRepeats(double t);
  void padButton(const PadChange& change);
  void usePad(bool inUse);
  void run(WindowCommand command);
  void press(const std::string& key);
  void syncLocks();
  // Presents a frame when the screen or a blink phase changed and a frame
  // is due; returns when the next frame may be needed.
  double presentIfDue(double t);
  void updateTitle();
  void startAudio();
  // Full screen has no title: a note shows over the picture's edge for a while.
  void showEdgeNote(const std::string& note);
  bool fullscreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void saveScreenshotNow();
  void toggleFullscreen();
  // Where the window stands and how large it is, while it is not full screen.
  void noteWindowedPlace();

  RunClock clock_;
  std::string name_;  // the name the program was started by
  SdlVideo video_{name_};
  WindowPtr window_;
  std::unique_ptr<WindowView> view_;
  std::unique_ptr<EventWait> eventWait_;
  bool queueEmpty_ = false;  // SDL's queue was read empty and nothing can have come since
  std::unique_ptr<SpeakerAudio> audio_;
  bool startMuted_ = false;  // --mute: silent until Ctrl+M
  console::Console* console_ = nullptr;
  std::string titledProgram_;  // the program the title names
  bool titledYesNo_ = false;   // ... and whether it asked a yes-or-no question then
  common::LockSync locks_;
  console::Language language_ = console::Language::Swedish;  // the title's notes' language
  std::string titleNote_;                                    // a screenshot's file, for a few seconds
  std::string runNote_;                                      // a replay and its speed
  double titleNoteUntil_ = 0.0;
  std::string edgeNote_;  // shown over the picture in full screen
  double edgeNoteUntil_ = 0.0;
  WindowSettings settings_;     // kept for the next run
  bool mutedByOption_ = false;  // --mute: this run's silence is not kept for the next
  Typematic typematic_;
  bool textIsRepeat_ = false;  // the text input that follows is the system's repeat
  SDL_Scancode lastDown_ = SDL_SCANCODE_UNKNOWN;
  std::unique_ptr<WindowPad> pad_;
  common::Gamepad gamepad_;
  bool padInUse_ = false;  // the pad was the last thing used: the title says what it does
  // The programs have ended and the last screen stays until a key pressed
  // after this SDL tick count.
  bool ended_ = false;
  Uint32 endedAtTicks_ = 0;

  FramePacer pacer_;

  WindowCounters counters_;
  RunTrace trace_;
};

WindowFrontEnd::WindowFrontEnd(std::string programName, bool muted)
    : name_(std::move(programName)), startMuted_(muted), mutedByOption_(muted) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = defaultWindowSize(Size{usable.w, usable.h});
  std::vector<DisplayArea> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  const std::optional<WindowSettings> saved = loadWindowSettings(name_, displays, size.width, size.height);
  settings_ = saved.value_or(WindowSettings{0, 0, size.width, size.height, false, false});
  const int x = saved ? settings_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = saved ? settings_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_.reset(SDL_CreateWindow(name_.c_str(), x, y, std::max(settings_.width, kSmallestWindow.width),
                                 std::max(settings_.height, kSmallestWindow.height),
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw console::ConsoleError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), kSmallestWindow.width, kSmallestWindow.height);
  startMuted_ = startMuted_ || settings_.muted;
  if (settings_.fullscreen) toggleFullscreen();
  const char* viewChoice = std::getenv("KAVALUNA_WINDOW_VIEW");
  view_ = openWindowView(window_.get(), viewChoice ? viewChoice : "");
  view_->presentBlank();
  eventWait_ = std::make_unique<EventWait>(window_.get());
  pad_ = std::make_unique<WindowPad>();
  eventWait_->watchAlso(pad_->plugWatch());
  SDL_StartTextInput();
  updateTitle();
  trace_.note("view " + view_->name());
}

// The place, size, full screen and sound as they are now, for the next run.
WindowFrontEnd::~WindowFrontEnd() {
  if (!window_) return;
  noteWindowedPlace();
  settings_.fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (audio_ && !(mutedByOption_ && audio_->muted())) settings_.muted = audio_->muted();
  saveWindowSettings(settings_, name_);
}

void WindowFrontEnd::noteWindowedPlace() {
  if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(window_.get(), &settings_.x, &settings_.y);
  SDL_GetWindowSize(window_.get(), &settings_.width, &settings_.height);
  // A window manager places the frame where the window is asked to go: the
  // frame's corner is kept, so the window comes back where it was.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
    settings_.x -= left;
    settings_.y -= top;
  }
}

void WindowFrontEnd::attach(console::Console& console) {
  console_ = &console;
  language_ = console.options().language;
  // The locks as the keyboard has them now.
  locks_.attach(console.keyboard(), lockFlagsFor(SDL_GetModState()));
  // The audio comes up once the first frame is out (startAudio), beside the
  // program: nothing on the screen waits for a sound device.
}

void WindowFrontEnd::startAudio() {
  audio_ = std::make_unique<SpeakerAudio>(console_->speaker(), clock_,
                                          [this](const std::string& line) { trace_.note(line); });
  if (startMuted_ && !audio_->muted()) {
    audio_->toggleMute();  // as --mute asks or the last run left it
    updateTitle();
  }
}

void WindowFrontEnd::programsEnded() {
  // A scripted run that no one typed into ends by itself, as the tools that
  // script it expect; a person gets to see the last screen.
  if (!console_ || (console_->scripted() && counters_.keysDelivered == 0)) return;
  ended_ = true;
  endedAtTicks_ = SDL_GetTicks();
  typematic_.releaseAll();
  updateTitle();
  trace_.note("ended");
  try {
    waitUntil(console::Device::kForever, false);
  } catch (const console::RunEnd&) {
    // A key or the close button: the run is over.
  }
}

void WindowFrontEnd::detach() {
  if (audio_) {
    startMuted_ = audio_->muted();
    if (!(mutedByOption_ && startMuted_)) settings_.muted = startMuted_;
  }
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
      pad_->pumped(now());
    }
    syncLocks();
    typeRepeats(now());
    if (wakeOnInput && console_ && console_->keyboard().inputCount() != inputBefore) return;
    if (console_ &&
        pad_->drive(now(), console_->runningProgram(), console_->keyboard().lockFlags() & console::kCapsLockBit,
                    console_->yesNoAsked(), wakeOnInput && console_->keyboard().empty()))
      queueEmpty_ = false;
    if (console_ && (console_->runningProgram() != titledProgram_ || console_->yesNoAsked() != titledYesNo_))
      updateTitle();
    if (titleNoteUntil_ > 0 && now() >= titleNoteUntil_) {
      titleNoteUntil_ = 0;
      titleNote_.clear();
      updateTitle();
    }
    if (edgeNoteUntil_ > 0 && now() >= edgeNoteUntil_) {
      edgeNoteUntil_ = 0;
      edgeNote_.clear();
      pacer_.redraw();
    }
    const double frameAt = presentIfDue(now());
    const double t = now();
    if (t >= until) return;
    // Presenting talks to the window system, which may leave events read
    // and queued: the queue is read again before the wait.
    if (pad_->nextLookAt(t) <= t) queueEmpty_ = false;  // pads are read as SDL pumps its events
    if (!queueEmpty_) continue;
    SDL_Event event;
    bool gotEvent = false;
    const double noteEnds = titleNoteUntil_ > 0 ? titleNoteUntil_ : until;
    const double edgeNoteEnds = edgeNoteUntil_ > 0 ? edgeNoteUntil_ : until;
    const double wakeAt = std::min({until, frameAt, typematic_.nextAt(), noteEnds, edgeNoteEnds, pad_->nextLookAt(t)});
    queueEmpty_ = !eventWait_->wait(waitMilliseconds(wakeAt - t), event, gotEvent);
    if (gotEvent) handle(event);
  }
}

void WindowFrontEnd::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw console::RunEnd{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw console::RunEnd{0};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          typematic_.releaseAll();
          clock_.setFastForward(false);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          noteWindowedPlace();
          view_->invalidate();
          pacer_.redraw();
          break;
        case SDL_WINDOWEVENT_MOVED: noteWindowedPlace(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          view_->invalidate();
          pacer_.redraw();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: handleKeyDown(event.key); break;
    case SDL_KEYUP:
      typeRepeats(now());
      typematic_.keyUp(event.key.keysym.scancode);
      if (event.key.keysym.sym == SDLK_TAB) clock_.setFastForward(false);
      break;
    case SDL_TEXTINPUT: handleText(event.text.text); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      view_->invalidate();
      pacer_.redraw();
      break;
    default:
      for (const PadChange& change : pad_->handle(event)) padButton(change);
      break;
  }
}

void WindowFrontEnd::handleKeyDown(const SDL_KeyboardEvent& event) {
  // Held keys repeat from the typematic on the console's clock; the
  // system's repeats, and the text they bring, are dropped.
  textIsRepeat_ = event.repeat != 0;
  if (event.repeat) return;
  usePad(false);
  const KeyDownAction action = actionForKeyDown(event.keysym.sym, event.keysym.mod);
  if (ended_) {
    // A key typed ahead of the end is no answer to the last screen.
    if (action.command != WindowCommand::None)
      run(action.command);
    else if (SDL_TICKS_PASSED(event.timestamp, endedAtTicks_) && isAnswerKey(event.keysym.sym))
      throw console::RunEnd{0};
    return;
  }
  typeRepeats(now());  // the repeats of a key held until now come first
  lastDown_ = event.keysym.scancode;
  // Printable keys type through the text input that follows.
  const bool types = action.command == WindowCommand::None && !action.key.empty();
  typematic_.keyDown(lastDown_, types ? std::vector{action.key} : std::vector<std::string>{}, now());
  if (action.command != WindowCommand::None) {
    run(action.command);
  } else if (types) {
    press(action.key);
  }
}

void WindowFrontEnd::handleText(const char* text) {
  if (textIsRepeat_ || ended_) return;
  const std::vector<std::string> keys = consoleKeysForText(text);
  for (const std::string& key : keys) press(key);
  typematic_.setKeys(lastDown_, keys);
}

void WindowFrontEnd::typeRepeats(double t) {
  typematic_.typeDue(t, [&](const std::string& key) { press(key); });
}

// A pad's button types as the common mapping says, and repeats while held
// as a key does; at the last screen A or B closes, as a key does.
void WindowFrontEnd::padButton(const PadChange& change) {
  const int id = common::padHoldId(change.button);
  if (!change.down) {
    typeRepeats(now());
    typematic_.keyUp(id);
    return;
  }
  if (ended_) {
    if (change.button == common::PadButton::A || change.button == common::PadButton::B) throw console::RunEnd{0};
    return;
  }
  if (!console_) return;
  typeRepeats(now());
  console::Keyboard& keyboard = console_->keyboard();
  const common::PadPress pressed = gamepad_.press(change.button, console_->runningProgram(),
                                                  keyboard.lockFlags() & console::kCapsLockBit, console_->yesNoAsked());
  for (const std::string& key : pressed.keys) press(key);
  if (!pressed.keys.empty()) typematic_.keyDown(id, pressed.keys, now());
  if (pressed.toggleCapsLock) {
    // The console's lock turns over; the keyboard's stays as it is, and a
    // change of it later counts as ever (common/lock_sync.h).
    keyboard.setLockFlags(static_cast<std::uint8_t>(keyboard.lockFlags() ^ console::kCapsLockBit));
    keyboard.noteLockChange();
  }
  if (pressed.changedPicker || !padInUse_) {
    padInUse_ = true;
    updateTitle();
  }
}

void WindowFrontEnd::usePad(bool inUse) {
  if (padInUse_ == inUse) return;
  padInUse_ = inUse;
  updateTitle();
}

void WindowFrontEnd::run(WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullscreen:
      toggleFullscreen();
      view_->invalidate();
      pacer_.redraw();
      break;
    case WindowCommand::ToggleMute:
      if (audio_) audio_->toggleMute();
      updateTitle();
      if (audio_) showEdgeNote(common::word(audio_->muted() ? "sound_off" : "sound_on", language_));
      break;
    case WindowCommand::SaveScreenshot: saveScreenshotNow(); break;
    case WindowCommand::FastForward: clock_.setFastForward(true); break;
    case WindowCommand::None: break;
  }
}

void WindowFrontEnd::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) noteWindowedPlace();
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// Into the pictures folder; the title names the file for a few seconds.
void WindowFrontEnd::saveScreenshotNow() {
  if (!console_) return;
  // Named after the program on the screen.
  const std::string running = console_->runningProgram();
  const std::string path =
      common::freeScreenshotPath(common::screenshotFolder(), running.empty() ? name_ : running).string();
  try {
    render::writePng(screenshotPicture(console_->screen()), path);
    std::fprintf(stderr, "%s: screenshot saved as %s\n", name_.c_str(),
                 console::quoted(path, console::kQuotedPathCharacters).c_str());
    titleNote_ = common::word("screenshot", language_) + ": ";
    titleNote_ += console::quoted(path, console::kQuotedPathCharacters);
  } catch (const console::ConsoleError& error) {
    std::fprintf(stderr, "%s: no screenshot: %s\n", name_.c_str(), error.what());
    titleNote_ = common::word("no_screenshot", language_);
  }
  titleNoteUntil_ = now() + kTitleNoteSeconds;
  updateTitle();
  showEdgeNote(titleNote_);
}

void WindowFrontEnd::showEdgeNote(const std::string& note) {
  if (!fullscreen()) return;
  edgeNote_ = note;
  edgeNoteUntil_ = now() + kTitleNoteSeconds;
  pacer_.redraw();
}

void WindowFrontEnd::press(const std::string& key) {
  if (!console_) return;
  if (!console_->keyboard().press(key)) {
    trace_.stamp("key-lost");  // the keyboard buffer is full, as a PC's fills
    return;
  }
  ++counters_.keysDelivered;
  trace_.stamp("key");
}

void WindowFrontEnd::syncLocks() {
  // SDL keeps the lock state from key presses and from the keyboard's state
  // whenever the window gains focus; a change made elsewhere shows there.
  locks_.see(console_ ? &console_->keyboard() : nullptr, lockFlagsFor(SDL_GetModState()));
}

double WindowFrontEnd::presentIfDue(double t) {
  if (!console_) return std::numeric_limits<double>::infinity();  // nothing on the screen yet
  const console::Screen& screen = console_->screen();
  return pacer_.presentIfDue(screen, t, [&](const render::BlinkPhase& phase) {
    render::Picture picture = render::renderScreen(screen, phase);
    if (!edgeNote_.empty() && fullscreen()) drawPictureNote(picture, edgeNote_);
    view_->present(std::move(picture), common::borderRgb(screen));
    queueEmpty_ = false;
    if (counters_.framesPresented++ == 0) counters_.firstFrameAt = t;
    trace_.stamp("frame");
    if (!audio_) startAudio();
  });
}

void WindowFrontEnd::updateTitle() {
  titledProgram_ = console_ ? console_->runningProgram() : std::string();
  titledYesNo_ = console_ && console_->yesNoAsked();
  const std::string& program = titledProgram_.empty() ? name_ : titledProgram_;
  std::string title = program == kPackageName ? program : program + " — " + kPackageName;
  std::vector<std::string> notes;
  if (!runNote_.empty()) notes.push_back(runNote_);
  if (!titleNote_.empty()) notes.push_back(titleNote_);
  if (audio_ && audio_->muted()) notes.push_back(common::word("sound_off", language_));
  gamepad_.follow(titledProgram_);  // a picker open for the program before closes
  if (padInUse_ && console_)
    notes.push_back(common::padNote(gamepad_, titledProgram_, titledYesNo_, console_->options().language));
  if (ended_) notes.push_back(common::word("ended", language_));
  for (std::size_t i = 0; i < notes.size(); ++i) title += (i == 0 ? " (" : ", ") + notes[i];
  if (!notes.empty()) title += ")";
  // On X11 the title passes through the C library's character locale, which
  // is plain "C" in a program that never chose one: the title would go out
  // mangled, without its UTF-8 form. Only the title's conversion sees UTF-8.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  SDL_SetWindowTitle(window_.get(), title.c_str());
  if (utf8) std::setlocale(LC_CTYPE, previous.c_str());
  // With the locale's help SDL writes WM_NAME as UTF-8 too, a type ICCCM
  // does not know: it is written again in Latin-1.
  setIcccmName(window_.get(), title);
}

}  // namespace

std::unique_ptr<console::FrontEnd> makeWindowFrontEnd(const std::string& programName, bool muted) {
  return std::make_unique<WindowFrontEnd>(programName, muted);
}

const WindowCounters* countersOf(const console::FrontEnd& frontEnd) {
  const auto* window = dynamic_cast<const WindowFrontEnd*>(&frontEnd);
  return window ? &window->counters() : nullptr;
}

}  // namespace window
