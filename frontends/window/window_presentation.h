// What the window shows and sounds: the window itself (its place, size and
// full screen, kept for the next run), the screen's frames at most 60 a
// second, the title and its notes (over the picture's edge in full screen),
// the screenshot, and the speaker's sound with its mute.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/speaker_audio.h"
#include "frontends/window/run_trace.h"
#include "frontends/window/sdl_handles.h"
#include "frontends/window/window_front_end.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_settings.h"
#include "frontends/window/window_view.h"

namespace window {

class WindowPresentation {
 public:
  // Opens the window, named `name` and placed as the last run left it;
  // throws console::ConsoleError when SDL cannot open one. `padNote` says
  // what the pad does in a program, while it is in use.
  WindowPresentation(const std::string& name, bool muted, common::RunClock& clock, WindowCounters& counters,
                     RunTrace& trace, std::function<std::optional<std::string>(const std::string&)> padNote);
  // The place, size, full screen and sound as they are now, for the next run.
  ~WindowPresentation();

  SDL_Window* window() const { return window_.get(); }
  std::string viewName() const { return view_->name(); }

  void attach(console::Console& console);
  void detach();

  // A window event other than closing and the focus.
  void windowEvent(Uint8 event);
  // The renderer lost what it drew: the next frame draws all of it.
  void redrawAll();
  void run(WindowCommand command);

  void setRunNote(const std::string& note);
  void showNote(const std::string& note);
  // The programs have ended: the title says so.
  void noteEnded();
  // The title follows the program on the screen.
  void followProgram();
  // A note whose time is up leaves the title, or the picture's edge.
  void settle(double t);
  // When a note ends (infinity when none shows).
  double notesEndAt() const;
  // Presents a frame when the screen or a blink phase changed and a frame
  // is due (`presented`); returns when the next frame may be needed.
  double presentIfDue(double t, bool& presented);
  void updateTitle();

 private:
  void startAudio();
  // Full screen has no title: a note shows over the picture's edge for a while.
  void showEdgeNote(const std::string& note);
  bool fullscreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void saveScreenshotNow();
  void toggleFullscreen();
  // Where the window stands and how large it is, while it is not full screen.
  void noteWindowedPlace();
  double now() const { return clock_.now(); }

  common::RunClock& clock_;
  WindowCounters& counters_;
  RunTrace& trace_;
  std::function<std::optional<std::string>(const std::string&)> padNote_;
  std::string name_;  // the name the program was started by
  WindowPtr window_;
  std::unique_ptr<WindowView> view_;
  std::unique_ptr<common::SpeakerAudio> audio_;
  bool startMuted_ = false;  // --mute: silent until Ctrl+M
  console::Console* console_ = nullptr;
  std::string titledProgram_;                                // the program the title names
  bool titledYesNo_ = false;                                 // ... and whether it asked a yes-or-no question then
  console::Language language_ = console::Language::Swedish;  // the title's notes' language
  std::string titleNote_;                                    // a screenshot's file, for a few seconds
  std::string runNote_;                                      // a replay and its speed
  double titleNoteUntil_ = 0.0;
  std::string edgeNote_;  // shown over the picture in full screen
  double edgeNoteUntil_ = 0.0;
  WindowSettings settings_;     // kept for the next run
  bool mutedByOption_ = false;  // --mute: this run's silence is not kept for the next
  bool ended_ = false;          // the programs have ended; the last screen stays
  common::FramePacer pacer_;
};

}  // namespace window
