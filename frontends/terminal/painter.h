// Turns frames into the bytes a terminal needs: only the cells that changed
// since the last frame, colours as 24-bit RGB or as the 16 ANSI colours.
// Every glyph is printable UTF-8 chosen by us, so nothing from a file or from
// input can reach the terminal as a control sequence.
#pragma once

#include <string>

#include "frontends/terminal/frame_composer.h"

namespace terminal {

enum class ColourMode { TrueColour, Ansi16 };

// Which colour mode the environment asks for (COLORTERM=truecolor or 24bit).
ColourMode colourModeFromEnvironment();

// The bytes that turn `previous` into `next` on the terminal; with no
// previous frame (or another size) the whole screen is drawn. Cells without
// a glyph are left as the terminal has them.
std::string paintFrame(const TermFrame* previous, const TermFrame& next, ColourMode mode);

}  // namespace terminal
