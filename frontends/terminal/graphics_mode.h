// How this terminal is to show the graphics screen, from the environment
// and, where that does not settle it, from what the terminal answers about
// itself (its primary device attributes list 4 when it draws sixels, and
// CSI 16 t gives the size of a cell in pixels).
#pragma once

#include <optional>
#include <string>

#include "frontends/terminal/sixel_image.h"

namespace terminal {

class Tty;

enum class GraphicsMode { Blocks, Sextants, Kitty, Sixel, Iterm };

const char* graphicsModeName(GraphicsMode mode);

// KAVALUNA_TERMINAL_GRAPHICS=kitty|sixel|iterm|sextants|blocks, or a
// terminal that names itself (kitty, iTerm2, WezTerm); nothing when the
// terminal must be asked. Never kitty inside tmux or screen, which do not
// pass it on.
std::optional<GraphicsMode> graphicsModeFromEnvironment();

struct TerminalAnswers {
  int attributesAnswers = 0;  // how many answers of primary device attributes came
  bool sixel = false;         // ... and list sixel graphics (4)
  CellPixels cell;            // 0 x 0 when not told
};

// Takes the answers out of `input`, leaving the rest of it (typed keys) in place.
void takeTerminalAnswers(std::string& input, TerminalAnswers& answers);

// The questions: the cell size, then the device attributes, which every
// terminal answers, so their answer closes the reply.
inline constexpr const char* kAskTerminal = "\x1b[16t\x1b[c";

// Asks and waits at most `timeoutSeconds` for the answer; what else arrives
// meanwhile is left in `otherInput`. `earlierQuestions` counts device
// attributes asked for just before (their answers come first).
TerminalAnswers askTerminal(const Tty& tty, std::string& otherInput, double timeoutSeconds, int earlierQuestions);

// The cell size the kernel knows for this terminal (not every terminal fills it in).
CellPixels kernelCellPixels();

GraphicsMode graphicsModeFromAnswers(const TerminalAnswers& answers);

}  // namespace terminal
