#include "frontends/terminal/terminal_front_end.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/quoted.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/lock_sync.h"
#include "frontends/common/repeat_thinner.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/screenshot_place.h"
#include "frontends/common/typematic.h"
#include "frontends/common/words.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/last_screen.h"
#include "frontends/terminal/margins.h"
#include "frontends/terminal/own_caps_lock.h"
#include "frontends/terminal/painter.h"
#include "frontends/terminal/picture_layer.h"
#include "frontends/terminal/reader_lines.h"
#include "frontends/terminal/tty.h"
#include "render/renderer.h"
#ifdef KAVALUNA_TERMINAL_SOUND
#include "frontends/common/sound_output.h"
#endif

namespace terminal {
namespace {

// A program polling for keys wakes at most this often; a key wakes it at once.
constexpr double kLookSeconds = 0.025;
constexpr int kInterruptExitCode = 130;  // Ctrl+C, as a shell reports it
constexpr int kHangUpExitCode = 129;     // a hang-up, as a shell reports SIGHUP
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kAnswerSeconds = 0.5;     // how long a terminal may take to say what it can show
constexpr double kTitleNoteSeconds = 4.0;  // how long the title names a screenshot
constexpr double kLongNoteSeconds = 10.0;  // how long the title says a run can be continued
// A terminal's repeats of a held key begin after about half a second (X's
// 660 ms at most): the fast-forward key counts as held this long after each.
constexpr double kFastForwardHoldSeconds = 0.75;
constexpr double kStartNoteSeconds = 2.0;  // how long a note before the program stays (a key cuts it short)

// Where the console's lock flags come from.
enum class LockSource {
  Own,           // nothing tells the real locks: the front end keeps its own Caps Lock
  LinuxConsole,  // the Linux virtual console's keyboard lights
  Keys,          // every key of the kitty keyboard protocol carries them
};

class TerminalDevice final : public console::Device {
 public:
  TerminalDevice(std::string programName, bool sound, bool reader)
      : programName_(std::move(programName)),
        tty_(reader),
        colourMode_(colourModeFromEnvironment()),
        sound_(sound),
        reader_(reader ? std::make_unique<ReaderLines>() : nullptr) {}
  ~TerminalDevice() override {
    if (const std::string bytes = pictures_.farewell(); !bytes.empty()) tty_.write(bytes);
  }

  void attach(console::Console& console) {
    console_ = &console;
    bool caps = false;
    bool num = false;
    if (tty_.lockState(caps, num)) {
      lockSource_ = LockSource::LinuxConsole;
      locks_.attach(console.keyboard(), common::lockFlags(caps, num));
    } else {
      // Off at the start, unless the command line asked for it (--caps).
      ownCaps_.setOn((console.keyboard().lockFlags() & console::kCapsLockBit) != 0);
      locks_.attach(console.keyboard(), common::lockFlags(ownCaps_.on(), numLockOn()));
      showTitle();
      // Terminals that speak the kitty keyboard protocol tell the locks with every key.
      tty_.write(kAskKeyboardProtocol);
    }
    console.keyboard().setLockReadListener([this] { lockWanted(); });
    if (reader_) {
      reader_->attach(console);
    } else {
      chooseGraphics();
    }
#ifdef KAVALUNA_TERMINAL_SOUND
    // The window's speaker sound, where an audio device exists; silent
    // otherwise, with the same timing.
    if (sound_) audio_ = common::openSpeakerSound(console.speaker(), clock_);
#endif
    if (!reader_) present(now(), true);
  }

  void detach() {
    if (console_) console_->keyboard().setLockReadListener({});
    if (reader_) {
      tty_.write(reader_->look(now(), true));
      reader_->detach();
      interrupted_ = true;  // the lines said it all: no last screen after them
    }
#ifdef KAVALUNA_TERMINAL_SOUND
    audio_.reset();
#endif
    // Kept to be printed once the terminal is given back; Ctrl+C is a wish
    // to leave, not to read.
    if (console_ && !interrupted_) lastScreen_ = lastScreenText(console_->screen());
    console_ = nullptr;
  }

  const std::string& lastScreen() const { return lastScreen_; }
  void setRunNote(const std::string& note) { runNote_ = note; }
  void showNote(const std::string& note) {
    titleNote_ = note;
    titleNoteUntil_ = now() + kLongNoteSeconds;
    showTitle();
  }

  // Shows `note` alone, a part a line (it is cut at "; "), and in the title,
  // until a key or for two seconds; the run's clock starts after it.
  void showStartNote(const std::string& note) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= note.size();) {
      const std::size_t end = std::min(note.find("; ", start), note.size());
      lines.push_back(note.substr(start, end - start));
      start = end + 2;
    }
    int columns = 80;
    int rows = 24;
    tty_.size(columns, rows);
    std::string out = "\x1b[0m\x1b[2J";
    const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int width = static_cast<int>(std::count_if(lines[i].begin(), lines[i].end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // one a character
      }));
      out += "\x1b[" + std::to_string(top + static_cast<int>(i) + 1) + ";" +
             std::to_string(std::max(0, (columns - width) / 2) + 1) + "H" + printable(lines[i]);
    }
    tty_.write(out);
    tty_.setTitle(printable(lines.front()) + " — " + programName());
    tty_.waitForInput(kStartNoteSeconds);
    clock_.restart();
  }

  void chooseGraphics() {
    std::optional<GraphicsMode> mode = graphicsModeFromEnvironment();
    TerminalAnswers answers;
    std::string otherInput;
    const int earlierQuestions = lockSource_ == LockSource::LinuxConsole ? 0 : 1;
    if (!mode || *mode == GraphicsMode::Sixel)
      answers = askTerminal(tty_, otherInput, kAnswerSeconds, earlierQuestions);
    pictures_ = PictureLayer(mode.value_or(graphicsModeFromAnswers(answers)),
                             answers.cell.width > 0 ? answers.cell : kernelCellPixels());
    pictures_.setColours(colourMode_);
    if (!otherInput.empty()) take(decoder_.feed(otherInput, now()), now());
  }

  double lookSeconds() const override { return kLookSeconds; }

  double now() override { return clock_.now(); }
  void resumeAt(double t) override { clock_.resumeAt(t); }

  // Sleeps until the deadline, a key, a resize, or the moment the picture
  // next needs presenting (a blink flip while something blinks, a change held
  // back by the frame rate): never on a fixed tick.
  void waitUntil(double until, bool wakeOnInput) override {
    const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
    for (;;) {
      double t = now();
      double wakeAt = reader_ ? readerLook(t, wakeOnInput && until == kNever) : present(t, false);
      if (console_ && wakeOnInput && console_->keyboard().inputCount() != inputBefore) return;
      // A terminal too small for the screen holds the program until it grows.
      if (t >= until && !tooSmall_) return;
      if (!tooSmall_) wakeAt = std::min(wakeAt, until);
      if (decoder_.pending()) wakeAt = std::min(wakeAt, decoder_.deadline());
      if (titleNoteUntil_ > t) wakeAt = std::min(wakeAt, titleNoteUntil_);
      if (fastForwardUntil_ > 0) wakeAt = std::min(wakeAt, fastForwardUntil_);
      wakeAt = std::min(wakeAt, typematic_.nextAt());
      const bool input = tty_.waitForInput(std::max(wakeAt - t, 0.0));
      t = now();
      if (input) take(decoder_.feed(tty_.read(), t), t);
      if (tty_.hungUp()) endOnHangUp();
      take(decoder_.flush(t), t);
      typeRepeats(t);
      pollLocks();
      if (fastForwardUntil_ > 0 && t >= fastForwardUntil_) {
        fastForwardUntil_ = 0;
        clock_.setFastForward(false);
      }
      if (titleNoteUntil_ > 0 && t >= titleNoteUntil_) {
        titleNoteUntil_ = 0;
        titleNote_.clear();
        showTitle();
      }
    }
  }

 private:
  // The reader's lines due now; returns when to look again.
  double readerLook(double t, bool waitsForKey) {
    tty_.write(reader_->look(t, waitsForKey));
    return reader_->nextLookAt(t);
  }

  // Presents the screen when it changed, a blinking part flipped or the
  // terminal was resized; returns when to look again.
  double present(double t, bool force) {
    if (!console_) return kNever;
    if (tty_.resized()) {
      force = true;
      havePrevious_ = false;
      pictures_.setCellPixels(kernelCellPixels());
    }
    const std::string hint =
        lockSource_ == LockSource::Own ? capsLockHint(ownCaps_.on(), capsForProgram_, language()) : std::string();
    if (force || hint != shownHint_) pacer_.redraw();
    const console::Screen& screen = console_->screen();
    bool shown = false;
    const double lookAgainAt = pacer_.presentIfDue(screen, t, [&](const render::BlinkPhase& phase) {
      show(screen, phase, hint);
      shown = true;
    });
    // Nothing but a resize changes the note that asks for room.
    return shown && tooSmall_ ? kNever : lookAgainAt;
  }

  // Writes the screen, or the note that asks for room, as it changed since
  // the last frame.
  void show(const console::Screen& screen, const render::BlinkPhase& phase, const std::string& hint) {
    int columns = 80;
    int rows = 25;
    tty_.size(columns, rows);
    tooSmall_ = !fitsIn(screen, columns, rows);
    if (tooSmall_) askForRoom(screen, columns, rows);
    pictures_.setLanguage(language());
    TermFrame frame = pictures_.compose(screen, columns, rows, phase);
    if (!tooSmall_) {
      const GraphicsLook look = pictures_.look(screen, columns, rows);
      const bool blocks = look == GraphicsLook::Quadrants || look == GraphicsLook::Sextants;
      writeBeneath(frame, screen, screenArea(screen, columns, rows, look), hint, blocks);
    }
    tty_.write(pictures_.update(screen, havePrevious_ ? &previous_ : nullptr, frame, colourMode_));
    previous_ = std::move(frame);
    havePrevious_ = true;
    shownHint_ = hint;
  }

  // Terminals that take xterm's window operations grow to the rows needed
  // when asked; the others ignore it. Asked once: a person may have chosen
  // the size.
  void askForRoom(const console::Screen& screen, int columns, int rows) {
    if (askedForRoom_) return;
    askedForRoom_ = true;
    tty_.write(resizeRequest(std::max(rows, console::kRows), std::max(columns, neededColumns(screen))));
  }

  // The terminal is gone (or its input ended): the run ends as a SIGHUP
  // ends it, with nothing printed after it.
  [[noreturn]] void endOnHangUp() {
    interrupted_ = true;
    throw console::RunEnd{kHangUpExitCode};
  }

  void take(DecodedInput input, double t) {
    if (!console_) return;
    if (input.interrupt) {
      interrupted_ = true;
      throw console::RunEnd{kInterruptExitCode};
    }
    if (input.keyboardProtocol) {
      tty_.pushKeyboardProtocol();
      decoder_.setKeyboardProtocol(true);
    }
    if (input.locksReported) {
      lockSource_ = LockSource::Keys;
      showTitle();
      setLocks(input.capsLock, input.numLock);
    }
    if (input.focusLost) typematic_.releaseAll();  // its releases go to another window now
    if (std::erase(input.keys, console::extendedKey(console::keycode::kF12)) > 0 && screenshotKeyPressed(t))
      saveScreenshot();
    // Tab is the fast-forward key. A terminal tells no release: the key is
    // held while its repeats keep coming, and a little past the last.
    if (std::erase(input.keys, std::string("\t")) > 0) {
      clock_.setFastForward(true);
      fastForwardUntil_ = now() + kFastForwardHoldSeconds * common::PacedTime::kFastForwardRate;
    }
    // Where the terminal tells releases, the key is held until its release.
    for (DecodedInput::KeyChange& change : input.changes) {
      if (std::erase(change.keys, std::string("\t")) == 0) continue;
      clock_.setFastForward(change.down);
      fastForwardUntil_ = 0;
    }
    if (reader_) tty_.write(reader_->takeKeys(input.keys));
    if (lockSource_ == LockSource::Own) {
      if (ownCaps_.apply(input.keys)) {
        capsForProgram_ = false;
        setLocks(ownCaps_.on(), numLockOn());
        showTitle();
      }
    } else {
      // Where the real lock is known, the lock's key has nothing to switch.
      std::erase(input.keys, std::string(kCapsLockKey));
    }
    for (const DecodedInput::KeyChange& change : input.changes)
      if (!change.down) releasesHeard_ = true;
    for (const std::string& key : input.keys) {
      // A held key repeats at a PC's pace, whatever the terminal's own.
      const bool extended = key.size() == 2 && key[0] == '\0';
      if (releasesHeard_ || !extended || repeats_.admit(key, t)) console_->keyboard().press(key);
    }
    if (releasesHeard_) followChanges(input.changes, t);
  }

  // Where the terminal tells releases (the kitty keyboard protocol), held
  // keys repeat from the same typematic as the window's.
  void followChanges(const std::vector<DecodedInput::KeyChange>& changes, double t) {
    typeRepeats(t);
    for (const DecodedInput::KeyChange& change : changes) {
      if (change.down) {
        typematic_.keyDown(static_cast<int>(change.id), change.keys, t);
      } else {
        typematic_.keyUp(static_cast<int>(change.id));
      }
    }
  }

  void typeRepeats(double t) {
    if (!console_) return;
    typematic_.typeDue(t, [&](const std::string& key) { console_->keyboard().press(key); });
  }

  // A program reads the lock: one that waits for it (the capitals request)
  // finds the own lock switched on, and the title and the row beneath say so.
  void lockWanted() {
    if (lockSource_ != LockSource::Own || ownCaps_.on() || !console_) return;
    ownCaps_.setOn(true);
    capsForProgram_ = true;
    setLocks(true, numLockOn());
    showTitle();
  }

  // F12 acts on its press, as in the window. A terminal that tells no
  // releases sends a held key again and again, each soon after the last
  // (its first repeat within its repeat delay): those are repeats.
  bool screenshotKeyPressed(double t) {
    const bool pressed = releasesHeard_ || t - lastScreenshotKeyAt_ >= common::RepeatThinner::kFirstRepeatSeconds;
    lastScreenshotKeyAt_ = t;
    return pressed;
  }

  // F12: a PNG of the screen, as the renderer draws it, in the pictures
  // folder; the title names it for a few seconds.
  void saveScreenshot() {
    const std::string running = console_->runningProgram();
    const std::filesystem::path path =
        common::freeScreenshotPath(common::screenshotFolder(), running.empty() ? programName() : running);
    try {
      render::writePng(render::pictureForPng(console_->screen()), path.string());
      titleNote_ = common::word("screenshot", language()) + ": ";
      titleNote_ += console::quoted(path.string(), console::kQuotedPathCharacters);
    } catch (const console::ConsoleError& error) {
      titleNote_ = common::word("no_screenshot", language()) + ": ";
      titleNote_ += error.what();
    }
    titleNoteUntil_ = now() + kTitleNoteSeconds;
    showTitle();
  }

  // The title: a note first (a screenshot's file), then the own lock where
  // nothing tells the real one, state first so a title cut short still shows
  // it, then the program's name.
  void showTitle() const {
    std::string title = titleNote_.empty() ? std::string() : titleNote_ + " — ";
    if (lockSource_ == LockSource::Own) title += capsLockHint(ownCaps_.on(), capsForProgram_, language()) + " — ";
    title += programName();
    if (!runNote_.empty()) title += " (" + runNote_ + ")";
    tty_.setTitle(title);
  }

  // Text with every control character left out.
  static std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text)
      if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) out += c;
    return out;
  }

  // The name the program was started by, in capitals as the programs are named.
  // The run's language: the terminal's own notes are in it too.
  console::Language language() const { return console_ ? console_->options().language : console::Language::Swedish; }

  std::string programName() const {
    std::string name;
    for (const char c : programName_)
      if (c >= ' ' && c <= '~') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return name;
  }

  void pollLocks() {
    if (lockSource_ != LockSource::LinuxConsole || !console_) return;
    bool caps = false;
    bool num = false;
    if (tty_.lockState(caps, num)) setLocks(caps, num);
  }

  bool numLockOn() const { return (console_->keyboard().lockFlags() & console::kNumLockBit) != 0; }

  void setLocks(bool caps, bool num) { locks_.see(&console_->keyboard(), common::lockFlags(caps, num)); }

  std::string programName_;  // as the program was started
  Tty tty_;
  common::RunClock clock_;
  ColourMode colourMode_;
  console::Console* console_ = nullptr;
  KeyDecoder decoder_;
  common::FramePacer pacer_{false};  // the terminal blinks its own cursor
  TermFrame previous_;
  bool havePrevious_ = false;
  std::string shownHint_;
  bool tooSmall_ = false;
  bool askedForRoom_ = false;
  LockSource lockSource_ = LockSource::Own;
  common::LockSync locks_;
  OwnCapsLock ownCaps_;
  bool capsForProgram_ = false;  // the own lock was switched on for a program
  common::RepeatThinner repeats_;
  double lastScreenshotKeyAt_ = -1e9;  // F12's last arrival, press or repeat
  common::Typematic typematic_;
  bool releasesHeard_ = false;  // the terminal tells when a key is let go
  std::string titleNote_;
  double titleNoteUntil_ = 0.0;
  double fastForwardUntil_ = 0.0;  // console time at which a held Tab counts as let go
  std::string runNote_;            // a replay and its speed
  bool interrupted_ = false;
  [[maybe_unused]] bool sound_ = true;  // --mute: no audio device opened (a build without sound has none)
  std::string lastScreen_;
#ifdef KAVALUNA_TERMINAL_SOUND
  std::unique_ptr<common::SoundOutput> audio_;
#endif
  PictureLayer pictures_{GraphicsMode::Blocks, {}};
  std::unique_ptr<ReaderLines> reader_;  // --reader: lines instead of the screen
};

class TerminalFrontEnd final : public console::FrontEnd {
 public:
  TerminalFrontEnd(const std::string& programName, bool sound, const std::string& startNote, bool reader)
      : device_(std::make_unique<TerminalDevice>(programName, sound, reader)) {
    if (!startNote.empty()) device_->showStartNote(startNote);
  }
  // The last screen goes into the terminal's scrollback once the terminal
  // is given back, so that a farewell stays readable.
  ~TerminalFrontEnd() override {
    const std::string text = device_->lastScreen();
    device_.reset();
    if (!text.empty()) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    }
  }
  console::Device& device() override { return *device_; }
  void attach(console::Console& console) override { device_->attach(console); }
  void setRunNote(const std::string& note) override { device_->setRunNote(note); }
  void showNote(const std::string& note) override { device_->showNote(note); }
  void detach() override { device_->detach(); }

 private:
  std::unique_ptr<TerminalDevice> device_;
};

}  // namespace

std::unique_ptr<console::FrontEnd> makeTerminalFrontEnd(const std::string& programName, bool sound,
                                                        const std::string& startNote, bool reader) {
  return std::make_unique<TerminalFrontEnd>(programName, sound, startNote, reader);
}

}  // namespace terminal
