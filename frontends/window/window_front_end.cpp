#include "frontends/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "console/console.h"
#include "frontends/common/run_clock.h"
#include "frontends/window/event_wait.h"
#include "frontends/window/run_trace.h"
#include "frontends/window/sdl_handles.h"
#include "frontends/window/window_input.h"
#include "frontends/window/window_presentation.h"

namespace window {
namespace {

// Whole milliseconds to wait until `seconds` from now: at least one, so a
// wait never spins.
int waitMilliseconds(double seconds) {
  if (!std::isfinite(seconds)) return -1;
  return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, static_cast<double>(INT_MAX / 2)));
}

// The window as the console's front end and device: its keys and pads
// (WindowInput) and what it shows and sounds (WindowPresentation), on the
// run's clock, and the wait in SDL's event queue between them.
class WindowFrontEnd final : public console::FrontEnd, public console::Device, private WindowInputHost {
 public:
  WindowFrontEnd(std::string programName, bool muted);
  console::Device& device() override { return *this; }
  void attach(console::Console& console) override;
  void setRunNote(const std::string& note) override { view_.setRunNote(note); }
  void showNote(const std::string& note) override { view_.showNote(note); }
  void programsEnded() override;
  void detach() override;
  double now() override { return clock_.now(); }
  void waitUntil(double until, bool wakeOnInput) override;
  void resumeAt(double t) override { clock_.resumeAt(t); }
  const WindowCounters& counters() const { return counters_; }

 private:
  void handle(const SDL_Event& event);
  void run(WindowCommand command) override { view_.run(command); }
  void padChanged() override { view_.updateTitle(); }

  common::RunClock clock_;
  std::string name_;  // the name the program was started by
  SdlVideo video_{name_};
  WindowCounters counters_;
  RunTrace trace_;
  WindowPresentation view_;
  WindowInput input_{*this, clock_, counters_, trace_};
  std::unique_ptr<EventWait> eventWait_;
  bool queueEmpty_ = false;  // SDL's queue was read empty and nothing can have come since
  console::Console* console_ = nullptr;
};

WindowFrontEnd::WindowFrontEnd(std::string programName, bool muted)
    : name_(std::move(programName)), view_(name_, muted, clock_, counters_, trace_, [this](const std::string& program) {
        return input_.padNote(program);
      }) {
  eventWait_ = std::make_unique<EventWait>(view_.window());
  eventWait_->watchAlso(input_.padPlugWatch());
  SDL_StartTextInput();
  view_.updateTitle();
  trace_.note("view " + view_.viewName());
}

void WindowFrontEnd::attach(console::Console& console) {
  console_ = &console;
  view_.attach(console);
  input_.attach(console);
}

void WindowFrontEnd::programsEnded() {
  // A scripted run that no one typed into ends by itself, as the tools that
  // script it expect; a person gets to see the last screen.
  if (!console_ || (console_->scripted() && counters_.keysDelivered == 0)) return;
  input_.end();
  view_.noteEnded();
  trace_.note("ended");
  try {
    waitUntil(console::Device::kForever, false);
  } catch (const console::RunEnd&) {
    // A key or the close button: the run is over.
  }
}

void WindowFrontEnd::detach() {
  view_.detach();
  input_.detach();
  console_ = nullptr;
}

void WindowFrontEnd::waitUntil(double until, bool wakeOnInput) {
  const std::uint64_t inputBefore = console_ ? console_->keyboard().inputCount() : 0;
  for (;;) {
    if (!queueEmpty_) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) handle(event);
      queueEmpty_ = true;
      input_.pumped(now());
    }
    input_.settle(now());
    if (wakeOnInput && console_ && console_->keyboard().inputCount() != inputBefore) return;
    if (input_.drivePad(now(), wakeOnInput)) queueEmpty_ = false;
    view_.followProgram();
    view_.settle(now());
    bool presented = false;
    const double frameAt = view_.presentIfDue(now(), presented);
    if (presented) queueEmpty_ = false;
    const double t = now();
    if (t >= until) return;
    // Presenting talks to the window system, which may leave events read
    // and queued: the queue is read again before the wait.
    if (input_.padDue(t)) queueEmpty_ = false;  // pads are read as SDL pumps its events
    if (!queueEmpty_) continue;
    SDL_Event event;
    bool gotEvent = false;
    const double wakeAt = std::min({until, frameAt, input_.nextWakeAt(t), view_.notesEndAt()});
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
        case SDL_WINDOWEVENT_FOCUS_LOST: input_.focusLost(); break;
        default: view_.windowEvent(event.window.event); break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: view_.redrawAll(); break;
    default: input_.handle(event); break;
  }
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
