/*
 * Finds out how the terminal can show graphics. The environment is tried first; where it gives no
 * mode, askTerminal writes its questions and reads until the closing answer or the timeout, with
 * takeTerminalAnswers picking the replies out of the typed keys. graphicsModeFromAnswers then
 * turns the result into a mode.
 */
#include "frontends/terminal/graphics_mode.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontends/terminal/tty.h"

namespace terminal {
namespace {

bool envIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

bool insideMultiplexer() {
  const char* term = std::getenv("TERM");
  return std::getenv("TMUX") || (term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0));
}

// An empty field counts as 0, so ";5" gives 0 and 5, and an empty text gives a single 0. The cap
// keeps a long run of digits from overflowing the int.
std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 1000000);
      any = true;
    } else {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

}  // namespace

const char* graphicsModeName(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::Blocks: return "blocks";
    case GraphicsMode::Sextants: return "sextants";
    case GraphicsMode::Kitty: return "kitty";
    case GraphicsMode::Sixel: return "sixel";
    case GraphicsMode::Iterm: return "iterm";
  }
  return "blocks";
}

std::optional<GraphicsMode> graphicsModeFromEnvironment() {
  const bool multiplexed = insideMultiplexer();
  if (const char* chosen = std::getenv("KAVALUNA_TERMINAL_GRAPHICS")) {
    for (const GraphicsMode mode : {GraphicsMode::Blocks, GraphicsMode::Sextants, GraphicsMode::Kitty,
                                    GraphicsMode::Sixel, GraphicsMode::Iterm}) {
      // A name that matches no mode is ignored, and detection goes on below as if nothing had been
      // chosen.
      if (std::strcmp(chosen, graphicsModeName(mode)) != 0) continue;
      if (mode == GraphicsMode::Kitty && multiplexed) return GraphicsMode::Blocks;
      return mode;
    }
  }
  if (multiplexed) return std::nullopt;  // the outer terminal's names are no guide; ask
  if (envIs("TERM", "xterm-kitty") || std::getenv("KITTY_WINDOW_ID")) return GraphicsMode::Kitty;
  if (envIs("TERM_PROGRAM", "iTerm.app") || envIs("TERM_PROGRAM", "WezTerm") || envIs("LC_TERMINAL", "iTerm2"))
    return GraphicsMode::Iterm;
  return std::nullopt;
}

void takeTerminalAnswers(std::string& input, TerminalAnswers& answers) {
  std::string rest;
  std::size_t i = 0;
  while (i < input.size()) {
    // A sequence whose final letter has not arrived falls through to `rest` unchanged, so the
    // caller can append the next read and try again.
    if (input[i] == '\x1b' && i + 1 < input.size() && input[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';' || input[end] == '?'))
        ++end;
      if (end < input.size()) {
        const std::string params = input.substr(i + 2, end - i - 2);
        if (input[end] == 'c' && !params.empty() && params[0] == '?') {
          ++answers.attributesAnswers;
          // "ESC [ ? 62 ; 4 c" gives 62 and 4: the 62 is skipped and the 4 sets sixel.
          const std::vector<int> list = numbers(params.substr(1));
          for (std::size_t k = 1; k < list.size(); ++k)  // the first number is the terminal's class
            if (list[k] == 4) answers.sixel = true;
          i = end + 1;
          continue;
        }
        if (input[end] == 't' && params.rfind("6;", 0) == 0) {
          const std::vector<int> list = numbers(params);
          // The reply names the height before the width: "6;16;8" is a cell 8 wide and 16 high.
          // Sizes outside 1 to 1000 are not stored, but the reply is still taken out of the input.
          if (list.size() == 3 && list[1] > 0 && list[2] > 0 && list[1] <= 1000 && list[2] <= 1000)
            answers.cell = CellPixels{list[2], list[1]};
          i = end + 1;
          continue;
        }
      }
    }
    rest += input[i++];
  }
  input = std::move(rest);
}

TerminalAnswers askTerminal(const Tty& tty, std::string& otherInput, double timeoutSeconds, int earlierQuestions) {
  TerminalAnswers answers;
  tty.write(kAskTerminal);
  const auto start = std::chrono::steady_clock::now();
  std::string pending;
  for (;;) {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (waited >= timeoutSeconds || !tty.waitForInput(timeoutSeconds - waited)) break;
    pending += tty.read();
    takeTerminalAnswers(pending, answers);
    // With one earlier question the first attributes answer belongs to that one, so the loop waits
    // for the second. Stopping at the first would leave later replies to turn up among the typed
    // keys.
    if (answers.attributesAnswers > earlierQuestions) break;
  }
  otherInput += pending;
  return answers;
}

CellPixels kernelCellPixels() {
  winsize size{};
  // A size of 0 means not filled in; the test also guards the divisions below.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0 || size.ws_xpixel == 0 ||
      size.ws_ypixel == 0)
    return {};
  return CellPixels{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

GraphicsMode graphicsModeFromAnswers(const TerminalAnswers& answers) {
  return answers.sixel ? GraphicsMode::Sixel : GraphicsMode::Blocks;
}

}  // namespace terminal
