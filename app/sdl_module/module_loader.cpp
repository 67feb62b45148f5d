// The window and the speaker's audio where SDL lives in a module: the module
// is opened the first time either is wanted, so a headless or terminal run
// never loads SDL and its fifty libraries, and a machine without SDL still
// plays in the terminal, silent.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl_module/module_api.h"
#include "console/errors.h"
#include "console/quoted.h"
#include "frontends/window/window_front_end.h"

namespace {

struct SdlModule {
  void* handle = nullptr;
  std::string error;  // why it could not be opened
  KavalunaSdlMakeWindow makeWindow = nullptr;
  KavalunaSdlOpenSound openSound = nullptr;
};

std::vector<std::string> placesToLook() {
  if (const char* chosen = std::getenv("KAVALUNA_SDL_MODULE"); chosen && *chosen) return {chosen};
  std::vector<std::string> places;
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error)
    places.push_back(
        (executable.parent_path() / KAVALUNA_MODULE_FROM_BIN / KAVALUNA_SDL_MODULE_FILE).lexically_normal().string());
  places.push_back(std::string(KAVALUNA_MODULE_DIR) + "/" + KAVALUNA_SDL_MODULE_FILE);
  return places;
}

SdlModule openModule() {
  SdlModule module;
  for (const std::string& path : placesToLook()) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
      if (module.error.empty()) module.error = "no " + console::quoted(path);
      continue;
    }
    // The module is never closed: SDL keeps threads and handlers of its own.
    module.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
      module.error = console::quoted(dlerror());
      return module;
    }
    const auto version = reinterpret_cast<KavalunaSdlVersion>(dlsym(module.handle, "kavaluna_sdl_version"));
    module.makeWindow = reinterpret_cast<KavalunaSdlMakeWindow>(dlsym(module.handle, "kavaluna_sdl_make_window"));
    module.openSound = reinterpret_cast<KavalunaSdlOpenSound>(dlsym(module.handle, "kavaluna_sdl_open_sound"));
    if (!version || !module.makeWindow || !module.openSound || std::string(version()) != KAVALUNA_VERSION) {
      module.error = console::quoted(path) + " is not the SDL part of version " KAVALUNA_VERSION;
      module.makeWindow = nullptr;
      module.openSound = nullptr;
    }
    return module;
  }
  return module;
}

// One module for the process, as the dynamic loader has it anyway.
const SdlModule& sdlModule() {
  static const SdlModule module = openModule();
  return module;
}

}  // namespace

namespace window {

std::unique_ptr<console::FrontEnd> makeWindowFrontEnd(const std::string& programName, bool muted) {
  const SdlModule& module = sdlModule();
  if (!module.makeWindow)
    throw console::ConsoleError("the window needs SDL 2 (Debian: libsdl2-2.0-0), which cannot be loaded (" +
                                module.error + "); play in the terminal with --frontend=terminal");
  return std::unique_ptr<console::FrontEnd>(module.makeWindow(programName.c_str(), muted));
}

}  // namespace window

namespace common {

std::unique_ptr<SoundOutput> openSpeakerSound(console::Speaker& speaker, const RunClock& clock) {
  const SdlModule& module = sdlModule();
  if (!module.openSound) return nullptr;
  return std::unique_ptr<SoundOutput>(module.openSound(&speaker, &clock));
}

}  // namespace common
