/*
 * Opens the SDL window from the saved settings, draws the attached console's screen into it, and
 * keeps the title, the timed notes and the mute state in step. The owner calls attach before
 * frames can come. presentIfDue then lets the pacer decide when to render, and the first frame it
 * presents also starts the audio. The notes carry an end time on the run clock: settle clears
 * those that are over, and notesEndAt tells how long a wait may last. Changes that affect the
 * title go through updateTitle, which rebuilds it whole from the state held here. The destructor
 * writes the settings for the next run.
 */
#include "frontends/window/window_presentation.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "console/quoted.h"
#include "frontends/common/border.h"
#include "frontends/common/screenshot_place.h"
#include "frontends/common/words.h"
#include "frontends/window/icccm_name.h"
#include "frontends/window/picture_note.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/window_geometry.h"
#include "program_catalogue.h"

namespace window {
namespace {

using common::SpeakerAudio;

// Used both when the window is created, so that a smaller saved size is raised to it, and as the
// limit for later resizing.
constexpr Size kSmallestWindow{320, 240};
constexpr double kTitleNoteSeconds = 4.0;  // how long the title names a screenshot
constexpr double kLongNoteSeconds = 10.0;  // how long the title says a run can be continued
// The package's name in the window's title, after the running program's.
constexpr std::string_view kPackageName = catalogue::kPrograms.front().name;  // named for its menu

}  // namespace

// The order matters: the saved settings are read before the window is made, since they give its
// place and size, and the view comes last because it draws in that window. The mute option is
// stored twice: startMuted_ changes as the run goes on, while mutedByOption_ keeps what was asked
// for at the start.
WindowPresentation::WindowPresentation(const std::string& name, bool muted, common::RunClock& clock,
                                       WindowCounters& counters, RunTrace& trace,
                                       std::function<std::optional<std::string>(const std::string&)> padNote)
    : clock_(clock),
      counters_(counters),
      trace_(trace),
      padNote_(std::move(padNote)),
      name_(name),
      startMuted_(muted),
      mutedByOption_(muted) {
  // These values stand when SDL cannot tell the display's bounds, so the default size can still be
  // worked out.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = defaultWindowSize(Size{usable.w, usable.h});
  // A display whose bounds cannot be read is left out. If the list ends up empty, fitToDisplays
  // leaves the saved place and size as they are.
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
  // Either source silences the start. Since mutedByOption_ is kept apart, the option's silence can
  // later be told from a saved one.
  startMuted_ = startMuted_ || settings_.muted;
  // The window is created without a full-screen flag, so this toggle can only turn full screen on.
  // It also notes the windowed place first, which is what leaving full screen and the next save
  // rely on.
  if (settings_.fullscreen) toggleFullscreen();
  const char* viewChoice = std::getenv("KAVALUNA_WINDOW_VIEW");
  view_ = openWindowView(window_.get(), viewChoice ? viewChoice : "");
  view_->presentBlank();
}

// In full screen or maximized, noteWindowedPlace changes nothing, so the last ordinary place and
// size are saved together with the full-screen flag. The sound is read here only if audio still
// runs; after detach the value stored there stands. With --mute and the sound still off, the
// earlier saved choice is kept; if the user turned the sound on, that is saved.
WindowPresentation::~WindowPresentation() {
  if (!window_) return;
  noteWindowedPlace();
  settings_.fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (audio_ && !(mutedByOption_ && audio_->muted())) settings_.muted = audio_->muted();
  saveWindowSettings(settings_, name_);
}

void WindowPresentation::noteWindowedPlace() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit, so this mask matches both
  // kinds of full screen. Their size, and a maximized one, would otherwise overwrite the size to
  // return to.
  if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(window_.get(), &settings_.x, &settings_.y);
  SDL_GetWindowSize(window_.get(), &settings_.width, &settings_.height);
  // A window manager places the frame where the window is asked to go: the
  // frame's corner is kept, so the window comes back where it was.
  int top = 0;
  // With a left border of 5 and a title bar of 30, a window whose contents stand at 105, 130 is
  // kept as 100, 100. Without the subtraction it could creep down and right by the borders at each
  // run.
  int left = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
    settings_.x -= left;
    settings_.y -= top;
  }
}

void WindowPresentation::attach(console::Console& console) {
  console_ = &console;
  language_ = console.options().language;
  // The audio comes up once the first frame is out (startAudio), beside the
  // program: nothing on the screen waits for a sound device.
}

// Needs an attached console, whose speaker it plays. presentIfDue calls it from inside a frame,
// after its own check for a console.
void WindowPresentation::startAudio() {
  audio_ = std::make_unique<SpeakerAudio>(console_->speaker(), clock_,
                                          [this](const std::string& line) { trace_.note(line); });
  // toggleMute flips the state, so it is called only when the sound is on; otherwise it would undo
  // a mute already in place.
  if (startMuted_ && !audio_->muted()) {
    audio_->toggleMute();  // as --mute asks or the last run left it
    updateTitle();
  }
}

// The mute state is carried in startMuted_, so the audio started for the next attached console
// begins as this one ended. Dropping audio_ is also what makes the next presented frame start it
// again.
void WindowPresentation::detach() {
  if (audio_) {
    startMuted_ = audio_->muted();
    if (!(mutedByOption_ && startMuted_)) settings_.muted = startMuted_;
  }
  audio_.reset();  // the audio thread reads the console's speaker
  console_ = nullptr;
}

// Invalidating the view and asking the pacer for a redraw go together: the first makes the view
// draw afresh, the second makes a frame come even though the console's screen has not changed.
void WindowPresentation::windowEvent(Uint8 event) {
  switch (event) {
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
}

void WindowPresentation::redrawAll() {
  view_->invalidate();
  pacer_.redraw();
}

void WindowPresentation::run(WindowCommand command) {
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

// The place is noted before the switch, because afterwards the window already has the full-screen
// flag and noteWindowedPlace would return at once. The cursor is hidden in full screen and shown
// again on the way out.
void WindowPresentation::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) noteWindowedPlace();
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// Into the pictures folder; the title names the file for a few seconds.
void WindowPresentation::saveScreenshotNow() {
  // Before a console is attached, or after detach, there is no screen to save.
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
  // Success and failure both end here, so either message gets the same time in the title, and over
  // the picture when in full screen.
  titleNoteUntil_ = now() + kTitleNoteSeconds;
  updateTitle();
  showEdgeNote(titleNote_);
}

// In a window the title already shows the note, so nothing is stored. The redraw is needed because
// the note is drawn into the frame and the screen itself may not change.
void WindowPresentation::showEdgeNote(const std::string& note) {
  if (!fullscreen()) return;
  edgeNote_ = note;
  edgeNoteUntil_ = now() + kTitleNoteSeconds;
  pacer_.redraw();
}

void WindowPresentation::setRunNote(const std::string& note) {
  runNote_ = note;
  updateTitle();
}

// Shares titleNote_ with the screenshot's message, so whichever comes later replaces the other and
// its end time.
void WindowPresentation::showNote(const std::string& note) {
  titleNote_ = note;
  titleNoteUntil_ = now() + kLongNoteSeconds;
  updateTitle();
}

void WindowPresentation::noteEnded() {
  ended_ = true;
  updateTitle();
}

// Compares with what updateTitle last recorded, so calling it often does not set the title again
// without need.
void WindowPresentation::followProgram() {
  if (console_ && (console_->runningProgram() != titledProgram_ || console_->yesNoAsked() != titledYesNo_))
    updateTitle();
}

// An end time of 0 means that no note is showing. The title is rebuilt at once, but the edge note
// goes away only with a new frame, hence the redraw.
void WindowPresentation::settle(double t) {
  if (titleNoteUntil_ > 0 && t >= titleNoteUntil_) {
    titleNoteUntil_ = 0;
    titleNote_.clear();
    updateTitle();
  }
  if (edgeNoteUntil_ > 0 && t >= edgeNoteUntil_) {
    edgeNoteUntil_ = 0;
    edgeNote_.clear();
    pacer_.redraw();
  }
}

// With a title note until 14.0 and an edge note until 12.0 this returns 12.0, and settle then
// clears the edge note first.
double WindowPresentation::notesEndAt() const {
  const double never = std::numeric_limits<double>::infinity();
  return std::min(titleNoteUntil_ > 0 ? titleNoteUntil_ : never, edgeNoteUntil_ > 0 ? edgeNoteUntil_ : never);
}

// `presented` is set to true when a frame goes out and is otherwise left alone, so the caller must
// clear it beforehand. The pacer runs the callback during this call, which is why it may capture
// locals by reference.
double WindowPresentation::presentIfDue(double t, bool& presented) {
  if (!console_) return std::numeric_limits<double>::infinity();  // nothing on the screen yet
  const console::Screen& screen = console_->screen();
  return pacer_.presentIfDue(screen, t, [&](const render::BlinkPhase& phase) {
    render::Picture picture = render::renderScreen(screen, phase);
    // The note goes into the rendered picture, not the console's screen, so the program's own text
    // stays untouched.
    if (!edgeNote_.empty() && fullscreen()) drawPictureNote(picture, edgeNote_);
    view_->present(std::move(picture), common::borderRgb(screen));
    presented = true;
    if (counters_.framesPresented++ == 0) counters_.firstFrameAt = t;
    trace_.stamp("frame");
    if (!audio_) startAudio();
  });
}

// Records the program and its yes-or-no state first, as followProgram compares against them. With
// no program running, the name the window was started by takes its place. Two notes "a" and "b"
// give "program — package (a, b)"; the package name is left out when it would repeat the
// program's.
void WindowPresentation::updateTitle() {
  titledProgram_ = console_ ? console_->runningProgram() : std::string();
  titledYesNo_ = console_ && console_->yesNoAsked();
  const std::string& program = titledProgram_.empty() ? name_ : titledProgram_;
  std::string title = program;
  if (program != kPackageName) title.append(" — ").append(kPackageName);
  std::vector<std::string> notes;
  if (!runNote_.empty()) notes.push_back(runNote_);
  if (!titleNote_.empty()) notes.push_back(titleNote_);
  if (audio_ && audio_->muted()) notes.push_back(common::word("sound_off", language_));
  if (std::optional<std::string> pad = padNote_(titledProgram_)) notes.push_back(std::move(*pad));
  if (ended_) notes.push_back(common::word("ended", language_));
  for (std::size_t i = 0; i < notes.size(); ++i) title += (i == 0 ? " (" : ", ") + notes[i];
  if (!notes.empty()) title += ")";
  // On X11 the title passes through the C library's character locale, which
  // is plain "C" in a program that never chose one: the title would go out
  // mangled, without its UTF-8 form. Only the title's conversion sees UTF-8.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  // `previous` is a copy because setlocale may reuse its returned string at the next call. The
  // locale is put back only if the change succeeded; a failed one left it as it was.
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  SDL_SetWindowTitle(window_.get(), title.c_str());
  if (utf8) std::setlocale(LC_CTYPE, previous.c_str());
  // With the locale's help SDL writes WM_NAME as UTF-8 too, a type ICCCM
  // does not know: it is written again in Latin-1.
  setIcccmName(window_.get(), title);
}

}  // namespace window
