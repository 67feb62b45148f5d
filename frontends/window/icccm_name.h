// The window's name as ICCCM asks for it on X11: WM_NAME of type STRING in
// Latin-1, beside the UTF-8 _NET_WM_NAME that SDL sets, so that tools reading
// the classic name (xdotool search --name, window lists of older managers)
// find the window.
#pragma once

#include <SDL.h>

#include <string>

namespace window {

// `utf8` in Latin-1: characters beyond it as their nearest ASCII ("—" as "-")
// or "?".
std::string latin1Name(const std::string& utf8);

// Sets WM_NAME to `utf8` in Latin-1 where the window is an X11 one; does
// nothing elsewhere.
void setIcccmName(SDL_Window* window, const std::string& utf8);

}  // namespace window
