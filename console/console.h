// The console as the programs see it: every effect of a program (screen,
// keyboard, speaker, clock, random numbers, files, program replacement) goes
// through here. Text is code page 437 bytes (write literals as "Välj"_cp).
//
// One clock is behind every wait. A wait that finds nothing new (a poll with
// no key, a read of the clock, the locks or the music queue) lets a short
// moment of console time pass, so a program that polls in a loop neither
// burns a core on a real device nor stands still on the headless one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/device.h"
#include "console/errors.h"
#include "console/field_reader.h"
#include "console/graphics.h"
#include "console/key_script.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/music.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/speaker.h"
#include "console/using_format.h"

namespace console {

// The host file a program's file name stands for (the run decides where its
// data lies); throws ConsoleError when there is none.
using FileLocator = std::function<std::string(const std::string& name)>;

// What a scripted or interactive run was started with.
struct ConsoleOptions {
  std::vector<ScriptItem> script;
  std::string scriptText;                // a checked key script, read as it is typed, after `script`
  double idleSeconds = 10.0;             // headless: see Console::noteLook
  std::optional<double> startTimeOfDay;  // seconds since midnight; default: the host's local time
  std::optional<std::int64_t> seed;      // replaces every seeding from the clock
  bool capsLock = false;
  FileLocator locateFile;  // unset: a file's name is its path
  Language language = Language::Swedish;
};

class Console {
 public:
  // A clock tick: tone durations are given in these (1/18.2 s).
  static constexpr double kTicksPerSecond = 18.2;
  // The PC's timer tick behind the time of day, 65536 of 1,193,182 Hz.
  static constexpr double kClockTicksPerSecond = 1193182.0 / 65536.0;
  // How much console time a look that finds nothing new lets pass on the
  // headless device (real devices may take longer looks: Device::lookSeconds).
  static constexpr double kLookSeconds = Device::kDefaultLookSeconds;
  // How long past sounds stay on the speaker's live timeline.
  static constexpr double kSpeakerMemorySeconds = 2.0;
  // Background music queue entries.
  static constexpr int kMusicQueueCapacity = 32;
  // The time of day starts again from 0 at midnight.
  static constexpr double kSecondsPerDay = 86400.0;

  Console(Device& device, ConsoleOptions options);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Screen ----------------------------------------------------------
  void setTextMode(int columns);  // 40 or 80; clears
  void setGraphicsMode();         // 320x200, four colours, 40x25 text cells; clears
  ScreenMode mode() const { return screen_.mode; }
  int columns() const { return screen_.columns; }
  // Text colours: foreground 0-15 (+16 blinks), background 0-7, border 0-15.
  // An omitted value is kept.
  void color(std::optional<int> foreground, std::optional<int> background = std::nullopt,
             std::optional<int> border = std::nullopt);
  // Graphics screen: background colour 0-15 and palette 0/1; an omitted value is kept.
  void graphicsColor(std::optional<int> background, std::optional<int> palette = std::nullopt);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  void cls();  // in the current background; cursor to row 1, column 1
  // Moves the cursor; an omitted row or column is kept.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<bool> cursorVisible = std::nullopt);
  void showCursor(bool visible);
  int cursorRow() const { return screen_.cursorRow; }
  int cursorColumn() const { return screen_.cursorColumn; }

  // In English every text written (plain, a formatted write's template, a
  // line input's prompt) is shown as its English from the table of texts.
  // Writes code page 437 text at the cursor. Codes 7, 9-13 and 28-31 act as
  // controls (bell, tab, line feed, home, form feed, return, cursor right,
  // left, up, down); all others show their glyph. Wraps at the right edge
  // and scrolls at the bottom. With endRow the cursor goes to the start of
  // the next row afterwards.
  void print(std::string_view text, bool endRow = true);
  // The same with every code showing its glyph, none acting as a control:
  // for text from a file, which is shown, never obeyed.
  void printGlyphs(std::string_view text, bool endRow = true);
  // Formatted write (see using_format.h): "#", "+", ".", "&", "!".
  void printUsing(std::string_view templ, const std::vector<UsingValue>& values, bool endRow = true);

  // ---- Words for a picture ------------------------------------------------
  // What the graphics picture shows, in words (Swedish, code page 437), one
  // line a part of it (a board's row, the height): for a screen reader to
  // read. A program states it where its picture changes; it changes nothing
  // on screen, in sound or in a recording. Clearing the screen or changing
  // its mode clears it.
  void describe(std::vector<std::string> lines);
  const std::vector<std::string>& description() const { return description_; }
  // Raised whenever the description changes.
  std::uint64_t descriptionVersion() const { return descriptionVersion_; }

  // ---- Keyboard ----------------------------------------------------------
  // "" when no key waits; a key of one character, or code 0 and its code.
  std::string inkey();
  // One character, not echoed; keys typed ahead come first.
  char waitChar();
  // Line input: writes the prompt, echoes, Backspace edits, Enter ends.
  std::string lineInput(std::string_view prompt);
  // The BIOS lock-flags byte: bit 6 Caps Lock, bit 5 Num Lock.
  std::uint8_t lockFlags();
  void discardTypedAhead();

  // ---- Sound -------------------------------------------------------------
  // A tone of `frequencyHz` (37-32767; 32767 is silence) for `ticks` clock
  // ticks. Foreground: waits for the previous tone to end, then starts it and
  // returns; background: joins the queue. 0 ticks stops the sounding tone.
  void tone(int frequencyHz, double ticks);
  void beep();
  void playMusic(std::string_view text);  // a music string
  int queuedNotes();                      // background entries still to play

  // ---- Graphics (graphics mode; x 0-319, y 0-199, colours 0-3) ---------------
  void pset(int x, int y, std::optional<int> colour = std::nullopt);
  int point(int x, int y);  // -1 off the screen
  void line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
  void box(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt, bool filled = false);
  // Circle or ellipse; aspect = vertical radius / horizontal radius, by default
  // the screen's 5/6. With an aspect above 1 `radius` is the vertical radius.
  void circle(int cx, int cy, int radius, std::optional<int> colour = std::nullopt,
              std::optional<double> aspect = std::nullopt);
  void paint(int x, int y, int fillColour, int borderColour);
  void draw(std::string_view drawingString);
  Image getImage(int x1, int y1, int x2, int y2);
  void putImage(int x, int y, const Image& image, PutMode mode);

  // ---- Numbers and time --------------------------------------------------
  float rnd();                  // uniform on [0, 1)
  void randomize(double seed);  // reseed from a value
  void randomizeFromClock();    // reseed from the time of day (or --seed)
  // A seed a program builds from the clock itself: --seed where given stands in for it.
  double clockSeed(double fromClock) const;
  double timer();              // seconds since midnight, in clock ticks
  std::string timeText();      // "hh:mm:ss"
  double now();                // console time, seconds since the run began
  void sleep(double seconds);  // a pause on the console clock
  void sleepUntil(double consoleTime);

  // ---- Files and programs ------------------------------------------------
  // A text file of fields opened by its name (as "GAMES.FIL"); throws
  // ConsoleError when there is no such file or it cannot be read.
  FieldReader openTextFile(const std::string& name);
  const ConsoleOptions& options() const { return options_; }
  [[noreturn]] void chain(std::string programName);  // replace the running program
  [[noreturn]] void end();                           // back to the operating system

  // ---- For the host and the front ends --------------------------------------
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  Device& device() { return device_; }
  // Hears each key a key script is about to type (a screen reader
  // announces what the program shows before it), before it is typed.
  void setScriptKeyListener(std::function<void(const std::string& key)> listener) {
    scriptKeyListener_ = std::move(listener);
  }
  // Key-script items not yet typed (a replay checks that none are left).
  const std::deque<ScriptItem>& scriptLeft() const { return script_; }
  // The run was given keys to type (a key script or a replay's typed keys).
  bool scripted() const { return scripted_; }
  // Music settings and the generator start afresh for each program.
  void startProgram();
  // The sounding tone stops now and everything queued behind it is dropped,
  // as when a program ends or is replaced.
  void silence() noexcept;
  // The program running now (its program name), for a front end to show;
  // empty before the first starts.
  void setRunningProgram(std::string name) { runningProgram_ = std::move(name); }
  const std::string& runningProgram() const { return runningProgram_; }
  // The program waits for the answer to a yes-or-no question (J or N): a
  // front end can offer the two keys at hand (yes_no_question.h sets it).
  bool yesNoAsked() const { return yesNoAsked_; }
  void setYesNoAsked(bool asked) { yesNoAsked_ = asked; }
  // In English: the texts with words written so far that the table has no
  // English for (each once, as written); they were shown in Swedish.
  const std::vector<std::string>& untranslated() const { return untranslated_; }

 private:
  // A look that found nothing new: a moment of console time passes; a
  // scripted run that has nothing left to type may end here.
  void noteLook(bool mayEndRun);
  bool feedScript(bool blocking);  // types the next scripted item when due
  bool scriptItemDue();            // the next item's time has come
  void scheduleNextScriptItem(double from);
  bool haveScriptItem();  // reads the next item of a key script when none is waiting
  std::size_t scriptItemsLeft() const;
  void waitForKey();                // blocks until a key is in the buffer
  void putChar(std::uint8_t code);  // one glyph at the cursor, wrapping
  void writeText(std::string_view text, bool endRow, bool controlsAct);
  // The text as it is shown in the run's language.
  std::string shown(std::string_view text);
  void newRow();
  void scrollUp();
  void clearCells(int fromRow, int toRow);
  void touch() { ++screen_.version; }
  void scheduleSound(const Note& note);
  std::string timeTextAt(double secondsSinceMidnight) const;

  Device& device_;
  ConsoleOptions options_;
  Screen screen_;
  Keyboard keyboard_;
  Speaker speaker_;
  MusicState music_;
  Random random_;
  int foreground_ = 7;
  int background_ = 0;
  bool wrapPending_ = false;   // the last glyph filled the row's last column
  bool wrapDeferred_ = false;  // ... of a bottom row: the cursor stays there until the next glyph
  double startTimeOfDay_ = 0.0;
  std::string runningProgram_;
  bool yesNoAsked_ = false;
  std::optional<TextTable> english_;  // the English of the texts, in English only
  std::vector<std::string> untranslated_;
  std::vector<std::string> description_;
  std::function<void(const std::string& key)> scriptKeyListener_;
  std::uint64_t descriptionVersion_ = 0;

  // The key script and where it stands.
  std::deque<ScriptItem> script_;                // the items read and not yet typed
  std::optional<KeyScriptReader> scriptReader_;  // the rest of a key script, unread
  bool scripted_ = false;
  double scriptReadyAt_ = 0.0;  // console time at which the next item may be typed
  double lastActivity_ = 0.0;   // console time of the last key typed or taken
};

}  // namespace console
