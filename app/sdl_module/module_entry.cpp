// The entry points of the SDL module; everything else in it stays hidden.
#include "app/sdl_module/module_api.h"
#include "frontends/window/window_front_end.h"

#define KAVALUNA_EXPORT __attribute__((visibility("default")))

extern "C" {

KAVALUNA_EXPORT const char* kavaluna_sdl_version() { return KAVALUNA_VERSION; }

KAVALUNA_EXPORT console::FrontEnd* kavaluna_sdl_make_window(const char* programName, bool muted) {
  return window::makeWindowFrontEnd(programName, muted).release();
}

KAVALUNA_EXPORT common::SoundOutput* kavaluna_sdl_open_sound(console::Speaker* speaker, const common::RunClock* clock) {
  return common::openSpeakerSound(*speaker, *clock).release();
}
}
