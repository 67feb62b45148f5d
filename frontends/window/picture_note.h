// A note over the picture's top edge, where the window has no title to hold
// it (full screen): a line of text in the console's 8x16 glyphs on a dark
// band, cut at the picture's width.
#pragma once

#include <string>

#include "render/renderer.h"

namespace window {

// Writes `utf8` over the top of `picture` (characters code page 437 lacks
// show as '?'). Nothing for an empty note.
void drawPictureNote(render::Picture& picture, const std::string& utf8);

}  // namespace window
