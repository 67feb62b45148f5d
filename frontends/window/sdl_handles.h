// SDL's objects with owners: each is destroyed once, in the right order,
// whichever way the run ends.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/errors.h"
#include "frontends/common/quiet_stderr.h"

namespace window {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;

// SDL's video and events for as long as the window lives.
class SdlVideo {
 public:
  explicit SdlVideo(const std::string& programName) {
    // A window that loses focus in full screen stays where it is.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's class is the name the program was started by (TOWERS,
    // kavaluna), not the one executable's file name behind all seven names:
    // desktops group windows and find their entry by it.
    setenv("SDL_VIDEO_X11_WMCLASS", programName.c_str(), 0);
    int failed = 0;
    {
      const common::QuietStderr quiet;
      failed = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (failed != 0) throw console::ConsoleError(std::string("cannot open a window: ") + SDL_GetError());
    // When no display answers, SDL falls back to drawing off the screen,
    // where nobody would see the program waiting.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      SDL_Quit();
      const char* display = std::getenv("DISPLAY");
      throw console::ConsoleError(display && *display
                                      ? "cannot open a window: the display " + std::string(display) + " does not answer"
                                      : std::string("cannot open a window: no display"));
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace window
