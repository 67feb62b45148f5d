/*
 * Runs a program's waits, keys, sounds, time readings and drawing against one device clock.
 * Scripted input passes through feedScript into the keyboard buffer, where inkey, waitChar and
 * lockFlags find it. A look without news goes through noteLook, which lets console time pass and
 * can end a scripted run. Sounds become events on the speaker's timeline, whose busyUntil decides
 * when the next one may start. Chaining, ending a program and ending a run are thrown as
 * exceptions, so a call that waits for a key may not return. The drawing methods check the screen
 * mode before they hand over to the screen functions.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "console/session_file.h"

namespace console {
namespace {

// Both ends are allowed values; anything outside throws before the caller has changed state.
void requireRange(int value, int low, int high, const char* what) {
  if (value < low || value > high)
    throw ConsoleError(std::string(what) + " " + std::to_string(value) + " out of range " + std::to_string(low) + "-" +
                       std::to_string(high));
}

}  // namespace

Console::Console(Device& device, ConsoleOptions options)
    : device_(device),
      options_(std::move(options)),
      script_(std::make_move_iterator(options_.script.begin()), std::make_move_iterator(options_.script.end())) {
  // The move iterators emptied the items, not the vector, so its size still tells whether a script
  // was given. This has to be read before the next lines clear the script and move the text away.
  scripted_ = !options_.script.empty() || !options_.scriptText.empty();
  options_.script = {};
  if (!options_.scriptText.empty()) scriptReader_.emplace(std::move(options_.scriptText));
  // The remainder keeps the start below one day; an unset start counts as midnight here.
  startTimeOfDay_ = std::fmod(options_.startTimeOfDay.value_or(0.0), kSecondsPerDay);
  if (options_.capsLock) keyboard_.setLockFlags(kCapsLockBit);
  // Waits ahead of the first key count from the start of the run.
  scheduleNextScriptItem(0.0);
  if (options_.language == Language::English) english_ = TextTable::english();
  setTextMode(80);
}

void Console::startProgram() {
  music_ = MusicState{};
  random_.reset();
}

void Console::silence() noexcept { speaker_.stopAt(device_.now()); }

// ---- Looking and waiting -----------------------------------------------------

bool Console::feedScript(bool blocking) {
  if (!haveScriptItem()) return false;
  // A scripted key is held back until the program has emptied the buffer, so script keys do not
  // pile up. Lock toggles are not held back by this.
  if (script_.front().kind == ScriptItem::Kind::Key && !keyboard_.empty()) return false;
  if (!scriptItemDue()) {
    if (!blocking) return false;
    device_.waitUntil(scriptReadyAt_, false);
  }
  const ScriptItem item = std::move(script_.front());
  script_.pop_front();
  if (scriptKeyListener_ && item.kind == ScriptItem::Kind::Key) scriptKeyListener_(item.key);
  switch (item.kind) {
    case ScriptItem::Kind::Key: keyboard_.typeScripted(item.key); break;
    case ScriptItem::Kind::CapsLock: keyboard_.toggleScripted(kCapsLockBit); break;
    case ScriptItem::Kind::NumLock: keyboard_.toggleScripted(kNumLockBit); break;
    // scheduleNextScriptItem has already taken waits off the front and added them to the due time,
    // so nothing is left to do for one here.
    case ScriptItem::Kind::Wait: break;
  }
  // Read after any wait above, so the waits that follow count from the moment this item was really
  // typed.
  const double typedAt = device_.now();
  lastActivity_ = typedAt;
  scheduleNextScriptItem(typedAt);
  return true;
}

// Needs an item at the front of script_, so callers check haveScriptItem first.
bool Console::scriptItemDue() {
  const double now = device_.now();
  if (now >= scriptReadyAt_) return true;
  // A replayed item is due at its recorded time, as the replay reaches it.
  const std::optional<double>& at = script_.front().at;
  // The equality holds when the recorded time itself set the due time; if waits pushed it later,
  // the plain clock comparison above decides alone.
  return at && *at == scriptReadyAt_ && sessionTimeReached(*at, now);
}

// Items already in script_ go first; then the reader supplies one at a time. Once it runs dry it
// is dropped, and later calls just see an empty queue.
bool Console::haveScriptItem() {
  if (script_.empty() && scriptReader_) {
    if (std::optional<ScriptItem> item = scriptReader_->next()) {
      script_.push_back(std::move(*item));
    } else {
      scriptReader_.reset();
    }
  }
  return !script_.empty();
}

std::size_t Console::scriptItemsLeft() const {
  return script_.size() + (scriptReader_ ? scriptReader_->itemsLeft() : 0);
}

// From 5.0 with waits of 1 and 0.5 the next item is due at 6.5; a recorded time of 9 moves that to
// 9, while one of 6 leaves it at 6.5. Waits at the end of a script still move the due time, and
// noteLook counts its idle time from there.
void Console::scheduleNextScriptItem(double from) {
  scriptReadyAt_ = from;
  while (haveScriptItem() && script_.front().kind == ScriptItem::Kind::Wait) {
    scriptReadyAt_ += script_.front().seconds;
    script_.pop_front();
  }
  // A replayed item keeps its own console time, not a sum of waits.
  if (haveScriptItem() && script_.front().at) scriptReadyAt_ = std::max(scriptReadyAt_, *script_.front().at);
}

void Console::noteLook(bool mayEndRun) {
  const double t = device_.now();
  if (mayEndRun && device_.endsWhenScriptIsDone()) {
    // Idle time starts at the later of the last activity and the next item's due time, so a long
    // scripted wait is not mistaken for a stalled program. With activity at 6, an item due at 4
    // and 10 idle seconds, the run ends at the first look from 16 on.
    const double quietSince = std::max(lastActivity_, scriptReadyAt_);
    if (t >= quietSince + options_.idleSeconds) {
      if (haveScriptItem())
        std::fprintf(stderr, "note: the program took no key for %g s; %zu scripted item(s) left untyped\n",
                     options_.idleSeconds, scriptItemsLeft());
      throw RunEnd{0};
    }
  }
  device_.waitUntil(t + device_.lookSeconds(), true);
}

// The buffer is tested again after each item and each wake-up, because an item may be a lock
// toggle instead of a key.
void Console::waitForKey() {
  while (keyboard_.empty()) {
    if (feedScript(true)) continue;
    if (device_.endsWhenScriptIsDone()) {
      if (haveScriptItem())
        std::fprintf(stderr, "note: the program waits for a key while %zu scripted item(s) cannot be typed\n",
                     scriptItemsLeft());
      throw RunEnd{0};
    }
    device_.waitUntil(Device::kForever, true);
  }
}

// The script is asked without blocking, and only when no key is waiting. An empty answer costs a
// look, which may throw RunEnd; a key taken restarts the idle time.
std::string Console::inkey() {
  if (keyboard_.empty()) feedScript(false);
  if (keyboard_.empty()) {
    noteLook(true);
    return {};
  }
  lastActivity_ = device_.now();
  return keyboard_.takeKey();
}

char Console::waitChar() {
  waitForKey();
  lastActivity_ = device_.now();
  return keyboard_.takeChar();
}

std::uint8_t Console::lockFlags() {
  if (keyboard_.empty()) feedScript(false);
  keyboard_.noteLockRead();
  // Taken before the look, so the program gets the flags as they stood when it asked.
  const std::uint8_t flags = keyboard_.lockFlags();
  noteLook(true);
  return flags;
}

void Console::discardTypedAhead() { keyboard_.discard(); }

std::string Console::lineInput(std::string_view prompt) {
  print(prompt, false);
  const bool cursorWas = screen_.cursorVisible;
  showCursor(true);
  std::string line;
  for (;;) {
    const char c = waitChar();
    // Unsigned, so that code page 437 letters from 128 up are not negative and dropped as control
    // codes below.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\r') break;
    if (c == '\0') {  // an extended key: its code follows and is dropped too
      // Without this test a lone code 0 at the end of the script would wait for a second code that
      // may never come.
      if (!keyboard_.empty() || haveScriptItem()) waitChar();
      continue;
    }
    if (c == '\b') {
      if (line.empty()) continue;
      line.pop_back();
      // Step back over the last echoed character, across a wrapped row too
      // (a filled bottom row keeps the cursor on that character).
      if (wrapDeferred_) {
        wrapDeferred_ = false;
      } else if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
      } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorColumn = screen_.columns;
      }
      // Erasing is writing a blank, which moves the cursor and may set the wrap flags, so the
      // position is put back and both flags are cleared afterwards.
      const int row = screen_.cursorRow;
      const int column = screen_.cursorColumn;
      putChar(' ');
      screen_.cursorRow = row;
      screen_.cursorColumn = column;
      wrapPending_ = false;
      wrapDeferred_ = false;
      touch();
      continue;
    }
    // Control codes and code 127 are ignored, and so is further text once the line holds 255
    // characters; Enter and Backspace were handled above and still work then.
    if (code < 32 || code == 127 || line.size() >= 255) continue;
    line.push_back(c);
    putChar(static_cast<std::uint8_t>(c));
  }
  if (!wrapPending_) newRow();
  wrapPending_ = false;
  wrapDeferred_ = false;
  showCursor(cursorWas);
  return line;
}

// ---- Time and numbers -----------------------------------------------------------

double Console::now() { return device_.now(); }

void Console::sleep(double seconds) {
  // Zero, negative and NaN durations all fail this test and return at once.
  if (seconds > 0.0) sleepUntil(device_.now() + seconds);
}

void Console::sleepUntil(double consoleTime) {
  if (consoleTime > device_.now()) device_.waitUntil(consoleTime, false);
}

double Console::timer() {
  const double timeOfDay = std::fmod(startTimeOfDay_ + device_.now(), kSecondsPerDay);
  // Rounds down to whole clock ticks: 10.0 s is 182.07 ticks, so 182 ticks or about 9.996 s is
  // returned. The look comes after this, so the time it lets pass shows up in the next reading.
  const double ticks = std::floor(timeOfDay * kClockTicksPerSecond);
  noteLook(false);
  return ticks / kClockTicksPerSecond;
}

std::string Console::timeTextAt(double secondsSinceMidnight) const {
  // Fractions are cut off and a full day wraps to 0: 3725.9 becomes 3725 and reads "01:02:05".
  const auto whole = static_cast<long>(std::floor(secondsSinceMidnight)) % static_cast<long>(kSecondsPerDay);
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60, whole % 60);
  return text;
}

std::string Console::timeText() {
  const double timeOfDay = std::fmod(startTimeOfDay_ + device_.now(), kSecondsPerDay);
  noteLook(false);
  return timeTextAt(timeOfDay);
}

float Console::rnd() { return random_.next(); }

void Console::randomize(double seed) { random_.reseed(seed); }

double Console::clockSeed(double fromClock) const {
  return options_.seed ? static_cast<double>(*options_.seed) : fromClock;
}

// With a fixed seed timer() is not called, so no look passes and the clock has no influence on the
// numbers.
void Console::randomizeFromClock() {
  if (options_.seed) {
    random_.reseed(static_cast<double>(*options_.seed));
  } else {
    random_.reseed(timer());
  }
}

// ---- Programs -----------------------------------------------------------------------

FieldReader Console::openTextFile(const std::string& name) {
  return FieldReader::fromFile(options_.locateFile ? options_.locateFile(name) : name);
}

void Console::chain(std::string programName) { throw ProgramChain{std::move(programName)}; }

void Console::end() { throw ProgramEnd{}; }

// ---- Sound --------------------------------------------------------------------------

void Console::scheduleSound(const Note& note) {
  SoundEvent event;
  event.seconds = note.seconds;
  event.soundingSeconds = note.soundingSeconds;
  event.frequencyHz = note.frequencyHz;
  event.background = note.background;
  if (note.background) {
    // A full queue holds the program until the speaker has taken an entry.
    const double room = speaker_.roomAt(device_.now(), kMusicQueueCapacity);
    sleepUntil(room);
    // Joins the end of the queue, or starts now if the speaker is already idle: at time 10, busy
    // until 12.5 gives 12.5, busy until 8 gives 10. The clock is read again because the wait above
    // may have moved it.
    event.start = std::max(device_.now(), speaker_.busyUntil());
  } else {
    // A foreground sound waits for everything scheduled earlier, background entries included, and
    // then starts at the current time.
    sleepUntil(speaker_.busyUntil());
    event.start = device_.now();
  }
  speaker_.schedule(event);
  // The live timeline only needs what a front end may still be sounding:
  // sounds queued ahead have not begun and must stay.
  speaker_.prune(device_.now() - kSpeakerMemorySeconds);
}

void Console::tone(int frequencyHz, double ticks) {
  requireRange(frequencyHz, 37, 32767, "tone frequency");
  // NaN and infinity are refused first, since NaN would slip through both comparisons.
  if (!std::isfinite(ticks) || ticks < 0.0 || ticks > 65535.0)
    throw ConsoleError("tone duration " + std::to_string(ticks) + " out of range 0-65535 ticks");
  if (ticks == 0.0) {
    silence();
    return;
  }
  // Uses 18.2 ticks a second, not the finer rate of timer(), so 18.2 ticks last exactly one
  // second.
  const double seconds = ticks / kTicksPerSecond;
  scheduleSound(Note{frequencyHz, seconds, seconds, music_.background});
}

// The quarter second is given in ticks (4.55) because tone() divides by the same rate again. It
// follows the current music setting, foreground or background.
void Console::beep() { tone(800, 0.25 * kTicksPerSecond); }

void Console::playMusic(std::string_view text) {
  // The whole string is parsed before the first note is scheduled, so a faulty string throws
  // without sounding part of it. The settings in music_ are handed in and carry over between
  // calls.
  const std::vector<Note> notes = parseMusic(text, music_);
  for (const Note& note : notes) scheduleSound(note);
  // Foreground music holds the program until its last note has played.
  if (!notes.empty() && !notes.back().background) sleepUntil(speaker_.busyUntil());
}

int Console::queuedNotes() {
  const int pending = speaker_.pendingBackground(device_.now());
  noteLook(false);
  return pending;
}

// ---- Graphics -------------------------------------------------------------------------

namespace {
void requireGraphics(const Screen& screen, const char* what) {
  if (screen.mode != ScreenMode::Graphics) throw ConsoleError(std::string(what) + " needs the graphics screen");
}
// An omitted colour becomes 3, the highest of the four.
int graphicsColour(std::optional<int> colour) {
  const int value = colour.value_or(3);
  requireRange(value, 0, 3, "graphics colour");
  return value;
}
}  // namespace

void Console::pset(int x, int y, std::optional<int> colour) {
  requireGraphics(screen_, "pset");
  setPixel(screen_, x, y, graphicsColour(colour));
}

int Console::point(int x, int y) {
  requireGraphics(screen_, "point");
  return pixelAt(screen_, x, y);
}

void Console::line(int x1, int y1, int x2, int y2, std::optional<int> colour) {
  requireGraphics(screen_, "line");
  drawLine(screen_, x1, y1, x2, y2, graphicsColour(colour));
}

void Console::box(int x1, int y1, int x2, int y2, std::optional<int> colour, bool filled) {
  requireGraphics(screen_, "box");
  drawBox(screen_, x1, y1, x2, y2, graphicsColour(colour), filled);
}

void Console::circle(int cx, int cy, int radius, std::optional<int> colour, std::optional<double> aspect) {
  requireGraphics(screen_, "circle");
  if (radius < 0 || radius > 10000) throw ConsoleError("circle radius " + std::to_string(radius) + " out of range");
  const double a = aspect.value_or(5.0 / 6.0);
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(a > 0.0) || a > 1000.0) throw ConsoleError("circle aspect out of range");
  drawEllipse(screen_, cx, cy, radius, graphicsColour(colour), a);
}

void Console::paint(int x, int y, int fillColour, int borderColour) {
  requireGraphics(screen_, "paint");
  floodFill(screen_, x, y, graphicsColour(fillColour), graphicsColour(borderColour));
}

void Console::draw(std::string_view drawingString) {
  requireGraphics(screen_, "draw");
  drawString(screen_, drawingString);
}

Image Console::getImage(int x1, int y1, int x2, int y2) {
  requireGraphics(screen_, "get");
  return captureImage(screen_, x1, y1, x2, y2);
}

void Console::putImage(int x, int y, const Image& image, PutMode mode) {
  requireGraphics(screen_, "put");
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  console::putImage(screen_, x, y, image, mode);
}

}  // namespace console
