// The window's keys fed as SDL's events, with no display: a key types once
// through its text, the system's repeats are dropped and the typematic
// repeats on the console's clock until the release; the window's commands
// go to the window; at the last screen a key closes it.
#include <gtest/gtest.h>

#ifdef KAVALUNA_HAVE_WINDOW

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "frontends/headless/headless.h"
#include "frontends/window/window_input.h"

namespace {

using window::WindowCommand;

struct FakeHost final : window::WindowInputHost {
  std::vector<WindowCommand> commands;
  int padChanges = 0;
  void run(WindowCommand command) override { commands.push_back(command); }
  void padChanged() override { ++padChanges; }
};

struct Fixture {
  FakeHost host;
  common::RunClock clock;
  window::WindowCounters counters;
  window::RunTrace trace;
  headless::HeadlessFrontEnd frontEnd;
  console::Console console{frontEnd.device(), console::ConsoleOptions{}};
  window::WindowInput input{host, clock, counters, trace};

  Fixture() { input.attach(console); }

  void key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, bool repeat = false, Uint32 timestamp = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    event.key.timestamp = timestamp;
    input.handle(event);
  }
  void text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    input.handle(event);
  }
  std::vector<std::string> typed() {
    std::vector<std::string> keys;
    while (!console.keyboard().empty()) keys.push_back(console.keyboard().takeKey());
    return keys;
  }
};

TEST(WindowInput, AKeyTypesOnceThroughItsTextAndRepeatsFromTheTypematicUntilLetGo) {
  Fixture f;
  f.key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
  f.text("a");
  EXPECT_EQ(f.typed(), std::vector<std::string>{"a"});
  // The system's own repeat, and the text it brings, are dropped.
  f.key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, true);
  f.text("a");
  EXPECT_TRUE(f.typed().empty());
  const double start = f.clock.now();
  f.input.settle(start + common::Typematic::kDelaySeconds + 1.0);
  const std::size_t repeats = f.typed().size();
  EXPECT_NEAR(static_cast<double>(repeats), 1.0 + common::Typematic::kRepeatsPerSecond, 2.0);
  f.key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
  f.input.settle(start + 10.0);
  EXPECT_TRUE(f.typed().empty());
  EXPECT_EQ(f.counters.keysDelivered, 1 + repeats);
  // Enter brings no text: it types from its press.
  f.key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(f.typed(), std::vector<std::string>{"\r"});
}

TEST(WindowInput, TheWindowsKeysAreCommandsAndTabIsHeldUntilItsReleaseOrTheFocusGoes) {
  Fixture f;
  f.key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
  f.key(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12);
  f.key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_EQ(f.host.commands, (std::vector<WindowCommand>{WindowCommand::ToggleFullscreen, WindowCommand::SaveScreenshot,
                                                         WindowCommand::FastForward}));
  EXPECT_TRUE(f.typed().empty());
  f.clock.setFastForward(true);  // as the window does for the command
  f.key(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_FALSE(f.clock.fastForward());
  f.key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
  f.clock.setFastForward(true);
  f.input.focusLost();
  EXPECT_FALSE(f.clock.fastForward());
}

TEST(WindowInput, AtTheLastScreenAKeyPressedAfterTheEndClosesItTypingNothing) {
  Fixture f;
  const Uint32 before = SDL_GetTicks() - 1;
  f.input.end();
  const Uint32 after = SDL_GetTicks() + 1;
  f.key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, false, before);  // typed ahead of the end
  f.text("a");
  f.key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, after);
  EXPECT_TRUE(f.typed().empty());
  f.key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11, false, after);  // the window's keys still work
  EXPECT_EQ(f.host.commands, std::vector<WindowCommand>{WindowCommand::ToggleFullscreen});
  try {
    f.key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, false, after);
    FAIL() << "a key at the last screen did not close it";
  } catch (const console::RunEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
}

}  // namespace

#else

TEST(WindowInput, NotBuilt) { GTEST_SKIP() << "built without the window front end (KAVALUNA_WINDOW=OFF)"; }

#endif
