// Waiting for the window system with as few system calls as possible: a
// program that polls for keys waits 200 times a second, and SDL reading its
// event queue costs a dozen calls each time even when nothing came. On X11
// the wait watches the display connection itself, so a wait that ends with
// nothing new needs one call; elsewhere SDL waits.
#pragma once

#include <SDL.h>

namespace window {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Waits up to `milliseconds` (-1: for ever) for the window system to have
  // something. Call it only right after SDL's queue was read empty, with no
  // call to the window system since. False: nothing came, SDL's queue is
  // still empty. True: something may have come; when SDL had to do the
  // waiting, the first event is in `event` and `gotEvent` is set.
  bool wait(int milliseconds, SDL_Event& event, bool& gotEvent);
  // Another descriptor whose readiness ends a wait on X11 (-1: none).
  void watchAlso(int fd) { also_ = fd; }

 private:
  int connection_ = -1;  // the X display connection, -1 when not on X11
  int also_ = -1;
};

}  // namespace window
