// What the SDL module (the window and the speaker's audio, with SDL behind
// them) offers the executable that opens it. Both sides are built together;
// the version check refuses a module left over from another build.
#pragma once

#include "console/front_end.h"
#include "console/speaker.h"
#include "frontends/common/run_clock.h"
#include "frontends/common/sound_output.h"

#define KAVALUNA_SDL_MODULE_FILE "kavaluna-sdl.so"

extern "C" {
using KavalunaSdlVersion = const char* (*)();
// Throws console::ConsoleError when SDL cannot open a window; the name is
// the one the program was started by; `muted`: the sound starts off.
using KavalunaSdlMakeWindow = console::FrontEnd* (*)(const char* programName, bool muted);
using KavalunaSdlOpenSound = common::SoundOutput* (*)(console::Speaker* speaker, const common::RunClock* clock);
}
