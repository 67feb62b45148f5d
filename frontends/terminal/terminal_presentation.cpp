#include "frontends/terminal/terminal_presentation.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "console/errors.h"
#include "console/quoted.h"
#include "frontends/common/screenshot_place.h"
#include "frontends/common/words.h"
#include "frontends/terminal/margins.h"
#include "render/renderer.h"

namespace terminal {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kAnswerSeconds = 0.5;     // how long a terminal may take to say what it can show
constexpr double kTitleNoteSeconds = 4.0;  // how long the title names a screenshot
constexpr double kLongNoteSeconds = 10.0;  // how long the title says a run can be continued
constexpr double kStartNoteSeconds = 2.0;  // how long a note before the program stays (a key cuts it short)

}  // namespace

TerminalPresentation::TerminalPresentation(Tty& tty, common::RunClock& clock, std::string programName, bool sound,
                                           bool reader, std::function<std::string(console::Language)> lockHint)
    : tty_(tty),
      clock_(clock),
      programName_(std::move(programName)),
      lockHint_(std::move(lockHint)),
      colourMode_(colourModeFromEnvironment()),
      sound_(sound),
      reader_(reader ? std::make_unique<ReaderLines>() : nullptr) {}

TerminalPresentation::~TerminalPresentation() {
  if (const std::string bytes = pictures_.farewell(); !bytes.empty()) tty_.write(bytes);
}

std::string TerminalPresentation::chooseLook(bool askedBefore) {
  if (reader_) {
    reader_->attach(*console_);
    return {};
  }
  std::optional<GraphicsMode> mode = graphicsModeFromEnvironment();
  TerminalAnswers answers;
  std::string otherInput;
  if (!mode || *mode == GraphicsMode::Sixel)
    answers = askTerminal(tty_, otherInput, kAnswerSeconds, askedBefore ? 1 : 0);
  pictures_ = PictureLayer(mode.value_or(graphicsModeFromAnswers(answers)),
                           answers.cell.width > 0 ? answers.cell : kernelCellPixels());
  pictures_.setColours(colourMode_);
  return otherInput;
}

void TerminalPresentation::start() {
#ifdef KAVALUNA_TERMINAL_SOUND
  // The window's speaker sound, where an audio device exists; silent
  // otherwise, with the same timing.
  if (sound_) audio_ = common::openSpeakerSound(console_->speaker(), clock_);
#endif
  if (!reader_) present(clock_.now(), true);
}

bool TerminalPresentation::detach() {
  bool saidItAll = false;
  if (reader_) {
    tty_.write(reader_->look(clock_.now(), true));
    reader_->detach();
    saidItAll = true;
  }
  audio_.reset();
  console_ = nullptr;
  return saidItAll;
}

double TerminalPresentation::look(double t, bool waitsForKey) {
  return reader_ ? readerLook(t, waitsForKey) : present(t, false);
}

double TerminalPresentation::nextWakeAt(double t) const { return titleNoteUntil_ > t ? titleNoteUntil_ : kNever; }

void TerminalPresentation::settle(double t) {
  if (titleNoteUntil_ > 0 && t >= titleNoteUntil_) {
    titleNoteUntil_ = 0;
    titleNote_.clear();
    showTitle();
  }
}

void TerminalPresentation::showNote(const std::string& note) {
  titleNote_ = note;
  titleNoteUntil_ = clock_.now() + kLongNoteSeconds;
  showTitle();
}

void TerminalPresentation::showStartNote(const std::string& note) {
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

void TerminalPresentation::readerKeys(std::vector<std::string>& keys) {
  if (reader_) tty_.write(reader_->takeKeys(keys));
}

// The reader's lines due now; returns when to look again.
double TerminalPresentation::readerLook(double t, bool waitsForKey) {
  tty_.write(reader_->look(t, waitsForKey));
  return reader_->nextLookAt(t);
}

// Presents the screen when it changed, a blinking part flipped or the
// terminal was resized; returns when to look again.
double TerminalPresentation::present(double t, bool force) {
  if (!console_) return kNever;
  if (tty_.resized()) {
    force = true;
    havePrevious_ = false;
    pictures_.setCellPixels(kernelCellPixels());
  }
  const std::string hint = lockHint_(language());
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
void TerminalPresentation::show(const console::Screen& screen, const render::BlinkPhase& phase,
                                const std::string& hint) {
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
void TerminalPresentation::askForRoom(const console::Screen& screen, int columns, int rows) {
  if (askedForRoom_) return;
  askedForRoom_ = true;
  tty_.write(resizeRequest(std::max(rows, console::kRows), std::max(columns, neededColumns(screen))));
}

void TerminalPresentation::saveScreenshot() {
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
  titleNoteUntil_ = clock_.now() + kTitleNoteSeconds;
  showTitle();
}

// The title: a note first (a screenshot's file), then the own lock where
// nothing tells the real one, state first so a title cut short still shows
// it, then the program's name.
void TerminalPresentation::showTitle() const {
  std::string title = titleNote_.empty() ? std::string() : titleNote_ + " — ";
  if (const std::string hint = lockHint_(language()); !hint.empty()) title += hint + " — ";
  title += programName();
  if (!runNote_.empty()) title += " (" + runNote_ + ")";
  tty_.setTitle(title);
}

// Text with every control character left out.
std::string TerminalPresentation::printable(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) out += c;
  return out;
}

// The run's language: the terminal's own notes are in it too.
console::Language TerminalPresentation::language() const {
  return console_ ? console_->options().language : console::Language::Swedish;
}

// The name the program was started by, in capitals as the programs are named.
std::string TerminalPresentation::programName() const {
  std::string name;
  for (const char c : programName_)
    if (c >= ' ' && c <= '~') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name;
}

}  // namespace terminal
