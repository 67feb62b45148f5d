// What the terminal shows and sounds: the screen as cells and pictures at
// most 60 frames a second, a note asking for room when it is too small, the
// title with its notes, F12's screenshot, the speaker, and with --reader
// the screen reader's lines instead of the screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/console.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/sound_output.h"
#include "frontends/terminal/frame_composer.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/painter.h"
#include "frontends/terminal/picture_layer.h"
#include "frontends/terminal/reader_lines.h"
#include "frontends/terminal/tty.h"

namespace terminal {

class TerminalPresentation {
 public:
  // `programName` is the name the program was started by; `lockHint` gives
  // the own lock's line in a language ("" where the real lock is known).
  TerminalPresentation(Tty& tty, common::RunClock& clock, std::string programName, bool sound, bool reader,
                       std::function<std::string(console::Language)> lockHint);
  ~TerminalPresentation();

  void attach(console::Console& console) { console_ = &console; }
  // The reader's start, or the pictures this terminal shows (it may be
  // asked: `askedBefore` when a question went out before this one). Returns
  // what the person typed while the terminal answered.
  std::string chooseLook(bool askedBefore);
  // The speaker sounds (where an audio device exists), and the first frame shows.
  void start();
  // Returns true when the reader's lines said it all: no last screen after them.
  bool detach();

  // Presents what is due now; returns when to look again.
  double look(double t, bool waitsForKey);
  // The terminal is too small for the screen: the program waits until it grows.
  bool tooSmall() const { return tooSmall_; }
  // When a note in the title ends (infinity when none shows).
  double nextWakeAt(double t) const;
  // After a wait: a note whose time is up leaves the title.
  void settle(double t);

  // Shows `note` alone, a part a line (it is cut at "; "), and in the title,
  // until a key or for two seconds; the run's clock starts after it.
  void showStartNote(const std::string& note);
  void setRunNote(const std::string& note) { runNote_ = note; }
  void showNote(const std::string& note);
  void showTitle() const;
  // F12: a PNG of the screen, as the renderer draws it, in the pictures
  // folder; the title names it for a few seconds.
  void saveScreenshot();
  // Takes the reader's keys out of `keys` and says what they ask for.
  void readerKeys(std::vector<std::string>& keys);

 private:
  double readerLook(double t, bool waitsForKey);
  double present(double t, bool force);
  void show(const console::Screen& screen, const render::BlinkPhase& phase, const std::string& hint);
  void askForRoom(const console::Screen& screen, int columns, int rows);
  console::Language language() const;
  std::string programName() const;
  static std::string printable(const std::string& text);

  Tty& tty_;
  common::RunClock& clock_;
  std::string programName_;  // as the program was started
  std::function<std::string(console::Language)> lockHint_;
  ColourMode colourMode_;
  console::Console* console_ = nullptr;
  common::FramePacer pacer_{false};  // the terminal blinks its own cursor
  TermFrame previous_;
  bool havePrevious_ = false;
  std::string shownHint_;
  bool tooSmall_ = false;
  bool askedForRoom_ = false;
  std::string titleNote_;
  double titleNoteUntil_ = 0.0;
  std::string runNote_;                 // a replay and its speed
  [[maybe_unused]] bool sound_ = true;  // --mute: no audio device opened (a build without sound has none)
  std::unique_ptr<common::SoundOutput> audio_;
  PictureLayer pictures_{GraphicsMode::Blocks, {}};
  std::unique_ptr<ReaderLines> reader_;  // --reader: lines instead of the screen
};

}  // namespace terminal
