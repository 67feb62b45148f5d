/*
 * Converts a window title to Latin-1 and writes it to the X11 window's WM_NAME property. The two
 * Xlib functions needed are looked up at run time in the library already loaded in the process,
 * and the call does nothing if the window isn't an X11 one or the library or a function isn't
 * found.
 */
#include "frontends/window/icccm_name.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "console/cp437.h"

namespace window {

std::string latin1Name(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const console::Utf8Character character = console::decodeUtf8Character(std::string_view(utf8).substr(at));
    // Moves on by at least one byte, so a decoded length of 0 can't hold the loop in place.
    at += character.length > 0 ? character.length : 1;
    const char32_t cp = character.codePoint;
    if (cp == U'\u2013' || cp == U'\u2014') {
      out += '-';
    } else if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
    } else {
      out += '?';
    }
  }
  return out;
}

void setIcccmName(SDL_Window* window, const std::string& utf8) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before SDL_GetWindowWMInfo is called.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The X library SDL loaded; the program itself links none.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // RTLD_NOLOAD gives null when the library isn't loaded already.
  if (!x11) return;
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  const auto change = reinterpret_cast<ChangeProperty>(dlsym(x11, "XChangeProperty"));
  const auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  if (change && flush) {
    constexpr Atom kWmName = 39;  // XA_WM_NAME
    constexpr Atom kString = 31;  // XA_STRING
    constexpr int kReplace = 0;   // PropModeReplace
    const std::string name = latin1Name(utf8);
    change(info.info.x11.display, info.info.x11.window, kWmName, kString, 8, kReplace,
           reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    // Xlib buffers requests, so without the flush the new name could wait there.
    flush(info.info.x11.display);
  }
  // Gives back the reference dlopen took; SDL's own keeps the library loaded.
  dlclose(x11);
#else
  (void)window;
  (void)utf8;
#endif
}

}  // namespace window
