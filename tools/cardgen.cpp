// The page's card for links shared on social sites (Open Graph and Twitter):
// the menu as the console shows it a few seconds after it starts, drawn by
// the renderer the window uses and scaled into 1200x630 on the screen's
// border colour.
// Usage: cardgen FILE.png [GAMES.FIL]
#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "program_catalogue.h"
#include "programs/registry.h"
#include "render/renderer.h"

namespace {

constexpr int kCardWidth = 1200;
constexpr int kCardHeight = 630;

render::Picture card(const render::Picture& screen) {
  render::Picture out;
  out.width = kCardWidth;
  out.height = kCardHeight;
  out.pixels.assign(static_cast<std::size_t>(kCardWidth) * kCardHeight, 0x000000);
  // The picture's shape kept (its pixels are 4:3 on a 4:3 screen): as high as the card.
  const int height = kCardHeight;
  const int width = std::min(kCardWidth, height * 4 / 3);
  const int left = (kCardWidth - width) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.pixels[static_cast<std::size_t>(y) * kCardWidth + left + x] =
          screen.at(x * screen.width / width, y * screen.height / height);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cardgen FILE.png [GAMES.FIL]\n");
    return 2;
  }
  const std::string games = argc > 2 ? argv[2] : "";
  try {
    headless::HeadlessDevice device;
    console::ConsoleOptions options;
    options.startTimeOfDay = 12 * 3600.0;
    options.seed = 1;
    options.idleSeconds = 3.0;
    options.locateFile = [games](const std::string& name) {
      if (games.empty() || name != "GAMES.FIL") throw console::ConsoleError(name + " is not at hand");
      return games;
    };
    console::Console console(device, options);
    try {
      frame::ProgramHost host(console, programs::systemPrograms());
      host.run(std::string(catalogue::kPrograms.front().name));  // the menu
    } catch (const console::RunEnd&) {
    }
    render::writePng(card(render::renderScreen(console.screen(), {})), argv[1]);
  } catch (const console::ConsoleError& error) {
    std::fprintf(stderr, "cardgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
