#include "frontends/window/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace window {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    connection_ = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

bool EventWait::wait(int milliseconds, SDL_Event& event, bool& gotEvent) {
  gotEvent = false;
  if (connection_ < 0) {
    // SDL's wait hands over the event it found: a wait that only peeked
    // would find SDL's own end-of-poll marker and never sleep.
    gotEvent = SDL_WaitEventTimeout(&event, milliseconds) != 0;
    return gotEvent;
  }
  // Xlib's own queue is empty (SDL has just read it); what comes next comes
  // through the connection. A signal (a request to quit) ends the wait too.
  pollfd watched[2] = {{connection_, POLLIN, 0}, {also_, POLLIN, 0}};
  return poll(watched, also_ < 0 ? 1 : 2, milliseconds) != 0;
}

}  // namespace window
