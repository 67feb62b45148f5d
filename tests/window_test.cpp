// The window front end's parts that need no display: where the picture goes,
// blinking, what keys become, the speaker's sound and its clock, screenshots.
#include <gtest/gtest.h>

#ifdef KAVALUNA_HAVE_WINDOW

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "frontends/common/blink.h"
#include "frontends/common/frame_pacer.h"
#include "frontends/common/speaker_synth.h"
#include "frontends/window/event_wait.h"
#include "frontends/window/icccm_name.h"
#include "frontends/window/picture_scaler.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/window_geometry.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_settings.h"
#include "tests/harness.h"

namespace {

using window::Factors;
using window::Layout;
using window::Rect;
using window::Size;

constexpr Size kText{720, 400};
constexpr Size kGraphics{320, 200};

// ---- Geometry ------------------------------------------------------------------

struct LayoutCase {
  const char* what;
  Size drawable;
  Size picture;
  Layout expected;
};

TEST(WindowGeometry, PictureIsShownFourThreeWholeNumberWhereItFits) {
  const LayoutCase cases[] = {
      {"graphics five across, six down, inside its band",
       {1920, 1440},
       kGraphics,
       {{160, 120, 1600, 1200}, {1600, 1200}, true}},
      {"graphics in a wide window: band, then bars",
       {1920, 1200},
       kGraphics,
       {{222, 46, 1476, 1107}, {1600, 1200}, false}},
      {"text tripled across, quadrupled down", {2400, 1800}, kText, {{120, 100, 2160, 1600}, {2160, 1600}, true}},
      {"text in 1280x960 sharp", {1280, 960}, kText, {{49, 37, 1181, 886}, {1440, 1200}, false}},
      {"graphics in 1280x960 sharp", {1280, 960}, kGraphics, {{49, 37, 1181, 886}, {1280, 1000}, false}},
      {"graphics 640x480 sharp", {640, 480}, kGraphics, {{25, 18, 590, 443}, {640, 600}, false}},
      // On a 4K screen whole-number text would use only 80% of the height.
      {"text fills a 4K screen", {3840, 2160}, kText, {{591, 83, 2658, 1993}, {2880, 2000}, false}},
      {"a tall window puts bars above and below", {800, 1000}, kGraphics, {{31, 223, 738, 553}, {960, 600}, false}},
      {"a window smaller than the picture", {100, 50}, kGraphics, {{20, 2, 60, 46}, {320, 200}, false}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(window::layoutPicture(c.drawable, c.picture), c.expected) << c.what;
}

TEST(WindowGeometry, TheBorderBandShowsAtEverySize) {
  // Whatever the window's shape and size, and whether the scaling is whole
  // or not, the picture leaves its band of border colour on every side.
  for (int width = 320; width <= 3840; width += 97)
    for (int height = 240; height <= 2160; height += 89)
      for (const Size picture : {kText, kGraphics}) {
        const Layout layout = window::layoutPicture(Size{width, height}, picture);
        const Size band = window::borderBand(Size{layout.shown.width, layout.shown.height});
        ASSERT_GT(band.width, 0);
        ASSERT_GT(band.height, 0);
        const int left = layout.shown.x, top = layout.shown.y;
        const int right = width - layout.shown.x - layout.shown.width;
        const int bottom = height - layout.shown.y - layout.shown.height;
        EXPECT_GE(std::min(left, right), band.width - 1) << width << "x" << height;
        EXPECT_GE(std::min(top, bottom), band.height - 1) << width << "x" << height;
      }
}

TEST(WindowGeometry, ShownSpaceIsFourThreeWithinAPixel) {
  for (const Size drawable : {Size{1000, 1000}, Size{1366, 768}, Size{1601, 1199}, Size{333, 777}}) {
    const Rect rect = window::fitFourThree(drawable);
    EXPECT_NEAR(rect.width * 3.0, rect.height * 4.0, 4.0) << drawable.width << "x" << drawable.height;
    EXPECT_TRUE(rect.width == drawable.width || rect.height == drawable.height);
  }
}

TEST(WindowGeometry, ScreenshotsAreFourThreeInWholeNumbers) {
  EXPECT_EQ(window::screenshotFactors(kGraphics), (Factors{5, 6}));  // 1600x1200
  EXPECT_EQ(window::screenshotFactors(kText), (Factors{3, 4}));      // 2160x1600
}

TEST(WindowGeometry, WindowOpensWellInsideTheDesktop) {
  const struct {
    Size usable;
    Size expected;
  } cases[] = {
      {{2560, 1400}, {1600, 1200}}, {{1920, 1050}, {1200, 900}}, {{1280, 1024}, {1024, 768}},
      {{1366, 728}, {800, 600}},    {{300, 200}, {320, 240}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(window::defaultWindowSize(c.usable), c.expected) << c.usable.width << "x" << c.usable.height;
}

// ---- The picture scaled on the CPU ------------------------------------------------

render::Picture noisePicture(Size size, std::uint32_t seed) {
  std::mt19937 random(seed);
  render::Picture picture{size.width, size.height, {}};
  picture.pixels.resize(static_cast<std::size_t>(size.width) * size.height);
  for (std::uint32_t& pixel : picture.pixels) pixel = random() & 0xFFFFFFu;
  return picture;
}

// The whole picture through a PictureScaler, as the shown rectangle's pixels.
std::vector<std::uint32_t> scaledWhole(const render::Picture& picture, const Layout& layout) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(layout.shown.width) * layout.shown.height, 0xDEAD00u);
  window::PictureScaler scaler(Size{picture.width, picture.height}, layout);
  scaler.scale(picture, Rect{0, 0, picture.width, picture.height}, shown.data(), layout.shown.width);
  return shown;
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST(WindowPictureScaler, WholeNumberScalingRepeatsPixels) {
  const render::Picture picture = noisePicture(kGraphics, 1);
  const Layout layout = window::layoutPicture(Size{1920, 1440}, kGraphics);
  ASSERT_TRUE(layout.wholeNumber);
  EXPECT_EQ(scaledWhole(picture, layout), render::scale(picture, 5, 6).pixels);
}

// Against linear sampling of the prescaled picture at the centres of the
// shown pixels, worked out in floating point: what a smooth GPU pass gives.
TEST(WindowPictureScaler, SmoothScalingBlendsOnlyTheSeams) {
  struct Case {
    Size drawable;
    Size picture;
  };
  for (const Case c : {Case{{1280, 960}, kText}, Case{{1280, 960}, kGraphics}, Case{{1000, 750}, Size{640, 200}},
                       Case{{100, 50}, kGraphics}}) {
    const render::Picture picture = noisePicture(c.picture, 2);
    const Layout layout = window::layoutPicture(c.drawable, c.picture);
    ASSERT_FALSE(layout.wholeNumber);
    const render::Picture prescaled =
        render::scale(picture, layout.prescaled.width / c.picture.width, layout.prescaled.height / c.picture.height);
    const std::vector<std::uint32_t> shown = scaledWhole(picture, layout);
    int worst = 0;
    int blendedColumns = 0;
    for (int y = 0; y < layout.shown.height; ++y) {
      const double v = std::max(0.0, (y + 0.5) * prescaled.height / layout.shown.height - 0.5);
      const int y0 = static_cast<int>(v);
      const int y1 = std::min(y0 + 1, prescaled.height - 1);
      for (int x = 0; x < layout.shown.width; ++x) {
        const double u = std::max(0.0, (x + 0.5) * prescaled.width / layout.shown.width - 0.5);
        const int x0 = static_cast<int>(u);
        const int x1 = std::min(x0 + 1, prescaled.width - 1);
        if (y == 0 && prescaled.at(x0, 0) != prescaled.at(x1, 0) && u > x0) ++blendedColumns;
        for (int shift : {0, 8, 16}) {
          const double top =
              channel(prescaled.at(x0, y0), shift) * (1 - (u - x0)) + channel(prescaled.at(x1, y0), shift) * (u - x0);
          const double bottom =
              channel(prescaled.at(x0, y1), shift) * (1 - (u - x0)) + channel(prescaled.at(x1, y1), shift) * (u - x0);
          const double expected = top * (1 - (v - y0)) + bottom * (v - y0);
          const int got = channel(shown[static_cast<std::size_t>(y) * layout.shown.width + x], shift);
          worst = std::max(worst, static_cast<int>(std::abs(got - expected)));
        }
      }
    }
    EXPECT_LE(worst, 2) << c.drawable.width << "x" << c.drawable.height;
    // Sharp: at most one blended column at each seam between source columns
    // (a plain smooth pass would blend nearly every column when scaling up).
    EXPECT_LE(blendedColumns, c.picture.width - 1) << c.drawable.width << "x" << c.drawable.height;
  }
}

// Drawing only the changed regions leaves the same pixels as drawing it all.
TEST(WindowPictureScaler, RedrawingTheChangesGivesTheWholePicture) {
  struct Case {
    Size drawable;
    Size picture;
    int band;
  };
  std::mt19937 random(7);
  for (const Case c : {Case{{1280, 960}, kText, 16}, Case{{1600, 1200}, kGraphics, 8},
                       Case{{1000, 700}, Size{640, 200}, 8}, Case{{333, 250}, kText, 16}}) {
    const Layout layout = window::layoutPicture(c.drawable, c.picture);
    render::Picture before = noisePicture(c.picture, 3);
    std::vector<std::uint32_t> shown = scaledWhole(before, layout);
    window::PictureScaler scaler(c.picture, layout);
    for (int round = 0; round < 20; ++round) {
      render::Picture after = before;
      // A few changed cells, single pixels, a row's edge, the last pixel.
      const int changes = 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < changes; ++i) {
        const int x = static_cast<int>(random() % c.picture.width);
        const int y = static_cast<int>(random() % c.picture.height);
        const int w = std::min(1 + static_cast<int>(random() % 9), c.picture.width - x);
        const int h = std::min(1 + static_cast<int>(random() % 16), c.picture.height - y);
        for (int row = y; row < y + h; ++row)
          for (int column = x; column < x + w; ++column)
            after.pixels[static_cast<std::size_t>(row) * c.picture.width + column] ^= 0x808080u;
      }
      if (round == 0) after.pixels.back() ^= 0xFFu;
      for (const Rect& region : window::changedRegions(before, after, c.band))
        scaler.scale(after, region, shown.data(), layout.shown.width);
      ASSERT_EQ(shown, scaledWhole(after, layout))
          << c.drawable.width << "x" << c.drawable.height << " round " << round;
      before = std::move(after);
    }
  }
}

TEST(WindowPictureScaler, ChangedRegionsSpanEachBandsChanges) {
  render::Picture before = noisePicture(kText, 4);
  EXPECT_TRUE(window::changedRegions(before, before, 16).empty());
  render::Picture after = before;
  after.pixels[static_cast<std::size_t>(20) * 720 + 100] ^= 1;   // row 20 (band 1), column 100
  after.pixels[static_cast<std::size_t>(31) * 720 + 30] ^= 1;    // the same band, column 30
  after.pixels[static_cast<std::size_t>(399) * 720 + 719] ^= 1;  // the last pixel
  const std::vector<Rect> expected = {{30, 16, 71, 16}, {719, 384, 1, 16}};
  EXPECT_EQ(window::changedRegions(before, after, 16), expected);
}

// ---- Blinking --------------------------------------------------------------------

TEST(WindowBlink, PhasesFollowTheVgaRates) {
  const common::Blinking both{true, true};
  const struct {
    double seconds;
    bool text;
    bool cursor;
  } cases[] = {
      {0.0, true, true}, {0.12, true, false}, {0.24, false, true}, {0.35, false, false}, {0.46, true, true},
  };
  for (const auto& c : cases) {
    const render::BlinkPhase phase = common::blinkPhaseAt(c.seconds, both);
    EXPECT_EQ(phase.blinkingTextVisible, c.text) << c.seconds;
    EXPECT_EQ(phase.cursorVisible, c.cursor) << c.seconds;
  }
  // What does not blink stays shown, so it never asks for a frame.
  const render::BlinkPhase still = common::blinkPhaseAt(0.35, common::Blinking{});
  EXPECT_TRUE(still.blinkingTextVisible && still.cursorVisible);
  EXPECT_TRUE(std::isinf(common::nextBlinkFlip(0.35, common::Blinking{})));
  EXPECT_NEAR(common::nextBlinkFlip(0.0, common::Blinking{true, false}), 16.0 / 70.0, 1e-12);
  EXPECT_NEAR(common::nextBlinkFlip(0.0, both), 8.0 / 70.0, 1e-12);
}

TEST(WindowBlink, FindsWhatBlinksOnTheScreen) {
  console::Screen screen;
  EXPECT_EQ(common::blinkingParts(screen), (common::Blinking{false, false}));
  screen.cell(25, 80).attr = console::makeAttr(30, 5);
  screen.cursorVisible = true;
  EXPECT_EQ(common::blinkingParts(screen), (common::Blinking{true, true}));
  // On the 40-column screen the cells beyond column 40 are not shown.
  screen.columns = 40;
  EXPECT_EQ(common::blinkingParts(screen), (common::Blinking{false, true}));
  screen.mode = console::ScreenMode::Graphics;
  EXPECT_EQ(common::blinkingParts(screen), (common::Blinking{false, false}));
}

// ---- Frames -------------------------------------------------------------------------

// Shows a frame when the pacer asks for one; tells whether it did and when
// to look again.
common::FrameDecision look(common::FramePacer& pacer, const console::Screen& screen, double t) {
  common::FrameDecision decision;
  decision.lookAgainAt = pacer.presentIfDue(screen, t, [&](const render::BlinkPhase&) { decision.present = true; });
  return decision;
}

// Frames presented in `seconds` by a device that sleeps until the pacer
// wants to look again.
int framesIn(const console::Screen& screen, double seconds) {
  common::FramePacer pacer;
  int frames = 0;
  for (double t = 0.0; t < seconds;) {
    const common::FrameDecision decision = look(pacer, screen, t);
    if (decision.present) {
      ++frames;
    } else {
      t = decision.lookAgainAt;
    }
  }
  return frames;
}

TEST(WindowFrames, OnlyAChangeAsksForAFrameAtMostSixtyASecond) {
  common::FramePacer pacer;
  console::Screen screen;
  EXPECT_TRUE(look(pacer, screen, 0.0).present);  // the first picture
  const common::FrameDecision idle = look(pacer, screen, 1.0);
  EXPECT_FALSE(idle.present);
  EXPECT_TRUE(std::isinf(idle.lookAgainAt));  // nothing but a change can call for a frame
  ++screen.version;
  EXPECT_TRUE(look(pacer, screen, 1.5).present);
  ++screen.version;
  const common::FrameDecision early = look(pacer, screen, 1.51);
  EXPECT_FALSE(early.present);
  EXPECT_NEAR(early.lookAgainAt, 1.5 + 1.0 / 60.0, 1e-12);
  EXPECT_TRUE(look(pacer, screen, early.lookAgainAt).present);
  EXPECT_FALSE(look(pacer, screen, 2.0).present);
  pacer.redraw();  // the window was uncovered
  EXPECT_TRUE(look(pacer, screen, 3.0).present);
}

TEST(WindowFrames, BlinkingAsksForAFrameAtEachFlipOnly) {
  console::Screen screen;
  EXPECT_EQ(framesIn(screen, 1.0), 1);
  screen.cursorVisible = true;
  EXPECT_EQ(framesIn(screen, 1.0), 1 + 8);  // flips every 8/70 s
  screen.cursorVisible = false;
  screen.cell(1, 1).attr = console::makeAttr(30, 5);
  EXPECT_EQ(framesIn(screen, 1.0), 1 + 4);      // every 16/70 s
  screen.mode = console::ScreenMode::Graphics;  // nothing blinks on the graphics screen
  screen.cursorVisible = true;
  EXPECT_EQ(framesIn(screen, 1.0), 1);
}

// ---- Keys ---------------------------------------------------------------------------

TEST(WindowKeys, KeyPressesBecomeConsoleKeysOrWindowCommands) {
  using window::WindowCommand;
  const std::string none;
  const struct {
    SDL_Keycode key;
    Uint16 modifiers;
    window::KeyDownAction expected;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, {WindowCommand::None, "\r"}},
      {SDLK_KP_ENTER, KMOD_NUM, {WindowCommand::None, "\r"}},
      {SDLK_ESCAPE, KMOD_NONE, {WindowCommand::None, "\x1b"}},
      {SDLK_BACKSPACE, KMOD_NONE, {WindowCommand::None, "\b"}},
      {SDLK_TAB, KMOD_NONE, {WindowCommand::FastForward, ""}},
      {SDLK_UP, KMOD_NONE, {WindowCommand::None, console::extendedKey(72)}},
      {SDLK_LEFT, KMOD_NONE, {WindowCommand::None, console::extendedKey(75)}},
      {SDLK_RIGHT, KMOD_NONE, {WindowCommand::None, console::extendedKey(77)}},
      {SDLK_DOWN, KMOD_NONE, {WindowCommand::None, console::extendedKey(80)}},
      {SDLK_HOME, KMOD_NONE, {WindowCommand::None, console::extendedKey(71)}},
      {SDLK_END, KMOD_NONE, {WindowCommand::None, console::extendedKey(79)}},
      {SDLK_PAGEUP, KMOD_NONE, {WindowCommand::None, console::extendedKey(73)}},
      {SDLK_PAGEDOWN, KMOD_NONE, {WindowCommand::None, console::extendedKey(81)}},
      {SDLK_INSERT, KMOD_NONE, {WindowCommand::None, console::extendedKey(82)}},
      {SDLK_DELETE, KMOD_NONE, {WindowCommand::None, console::extendedKey(83)}},
      {SDLK_F1, KMOD_NONE, {WindowCommand::None, console::extendedKey(59)}},
      {SDLK_F9, KMOD_NONE, {WindowCommand::None, console::extendedKey(67)}},
      {SDLK_F10, KMOD_NONE, {WindowCommand::None, console::extendedKey(68)}},
      // The keypad: cursor keys with Num Lock off, digits (text input) with it on.
      {SDLK_KP_8, KMOD_NONE, {WindowCommand::None, console::extendedKey(72)}},
      {SDLK_KP_PERIOD, KMOD_NONE, {WindowCommand::None, console::extendedKey(83)}},
      {SDLK_KP_8, KMOD_NUM, {WindowCommand::None, none}},
      // Printable keys arrive as text input, not here.
      {SDLK_a, KMOD_NONE, {WindowCommand::None, none}},
      {SDLK_SPACE, KMOD_NONE, {WindowCommand::None, none}},
      // Keys the window keeps never reach a program.
      {SDLK_F11, KMOD_NONE, {WindowCommand::ToggleFullscreen, none}},
      {SDLK_RETURN, KMOD_LALT, {WindowCommand::ToggleFullscreen, none}},
      {SDLK_m, KMOD_LCTRL, {WindowCommand::ToggleMute, none}},
      {SDLK_F12, KMOD_NONE, {WindowCommand::SaveScreenshot, none}},
      {SDLK_PRINTSCREEN, KMOD_NONE, {WindowCommand::SaveScreenshot, none}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(window::actionForKeyDown(c.key, c.modifiers), c.expected) << SDL_GetKeyName(c.key) << " " << c.modifiers;
}

TEST(WindowKeys, TextBecomesOneCodePage437KeyPerCharacter) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(window::consoleKeysForText("2"), Keys{"2"});
  EXPECT_EQ(window::consoleKeysForText("åäöÅÄÖ"), (Keys{"\x86", "\x84", "\x94", "\x8f", "\x8e", "\x99"}));
  EXPECT_EQ(window::consoleKeysForText("é ü"), (Keys{"\x82", " ", "\x81"}));
  // A character the code page lacks is dropped; a typed question mark is not.
  EXPECT_EQ(window::consoleKeysForText("a€b?"), (Keys{"a", "b", "?"}));
}

TEST(WindowKeys, LockFlagsAsTheBiosKeepsThem) {
  EXPECT_EQ(window::lockFlagsFor(KMOD_NONE), 0);
  EXPECT_EQ(window::lockFlagsFor(KMOD_CAPS), console::kCapsLockBit);
  EXPECT_EQ(window::lockFlagsFor(KMOD_NUM | KMOD_LSHIFT), console::kNumLockBit);
  EXPECT_EQ(window::lockFlagsFor(KMOD_CAPS | KMOD_NUM), console::kCapsLockBit | console::kNumLockBit);
}

TEST(WindowKeys, ModifiersAndLocksAreNoAnswerToTheLastScreen) {
  for (const SDL_Keycode key : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_RGUI, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR})
    EXPECT_FALSE(window::isAnswerKey(key)) << SDL_GetKeyName(key);
  for (const SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_a, SDLK_1, SDLK_LEFT, SDLK_F1})
    EXPECT_TRUE(window::isAnswerKey(key)) << SDL_GetKeyName(key);
}

// ---- Waiting for events where SDL does the waiting (not X11) --------------------------

TEST(WindowEventWait, SdlsWaitHandsOverTheEventItFound) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Window* sdlWindow = SDL_CreateWindow("t", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  window::EventWait wait(sdlWindow);
  bool gotEvent = true;
  EXPECT_FALSE(wait.wait(0, event, gotEvent));
  EXPECT_FALSE(gotEvent);
  SDL_Event pushed{};
  pushed.type = SDL_USEREVENT;
  SDL_PushEvent(&pushed);
  EXPECT_TRUE(wait.wait(0, event, gotEvent));
  EXPECT_TRUE(gotEvent);
  EXPECT_EQ(event.type, SDL_USEREVENT);
  // Once handed over, the event is gone: the next wait finds nothing.
  EXPECT_FALSE(wait.wait(0, event, gotEvent));
  SDL_DestroyWindow(sdlWindow);
  SDL_Quit();
}

// ---- The speaker's sound ---------------------------------------------------------------

constexpr int kRate = 48000;

console::SoundEvent toneAt(double start, double seconds, int frequencyHz) {
  return console::SoundEvent{start, seconds, seconds, frequencyHz, false};
}

std::vector<float> renderSound(const std::vector<console::SoundEvent>& events, double seconds, bool muted = false,
                               int blockFrames = 0) {
  common::SpeakerSynth synth(kRate);
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  const int block = blockFrames > 0 ? blockFrames : static_cast<int>(samples.size());
  for (std::size_t from = 0; from < samples.size(); from += block) {
    const std::size_t count = std::min<std::size_t>(block, samples.size() - from);
    synth.render(std::span<float>(samples.data() + from, count), static_cast<double>(from) / kRate, 1.0 / kRate, events,
                 muted);
  }
  return samples;
}

int signChanges(const std::vector<float>& samples, double from, double to) {
  int changes = 0;
  for (auto i = static_cast<std::size_t>(from * kRate) + 1; i < static_cast<std::size_t>(to * kRate); ++i)
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  return changes;
}

float peak(const std::vector<float>& samples, double from, double to) {
  float most = 0;
  for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i)
    most = std::max(most, std::abs(samples[i]));
  return most;
}

TEST(WindowSound, PitchIsTheTimersWholeDivisor) {
  EXPECT_NEAR(common::timerFrequency(440), 1193182.0 / 2712, 1e-9);
  EXPECT_NEAR(common::timerFrequency(37), 1193182.0 / 32248, 1e-9);
  EXPECT_NEAR(common::timerFrequency(523), 1193182.0 / 2281, 1e-9);
  // One second of a 440 Hz tone: the wave's period is the timer's.
  const std::vector<float> samples = renderSound({toneAt(0.0, 1.2, 440)}, 1.2);
  EXPECT_NEAR(signChanges(samples, 0.1, 1.1), 2 * 1193182.0 / 2712, 2.0);
}

TEST(WindowSound, NotesStartAndStopOnTime) {
  const std::vector<float> samples = renderSound({toneAt(0.100, 0.050, 800), toneAt(0.200, 0.050, 1200)}, 0.3);
  EXPECT_EQ(peak(samples, 0.0, 0.100), 0.0f);
  EXPECT_GT(peak(samples, 0.102, 0.110), 0.8f * common::SpeakerSynth::kAmplitude);
  EXPECT_LT(peak(samples, 0.156, 0.198), 1e-3f);  // faded within a few ms of the end
  EXPECT_GT(peak(samples, 0.202, 0.210), 0.8f * common::SpeakerSynth::kAmplitude);
  EXPECT_LT(peak(samples, 0.256, 0.300), 1e-3f);
}

TEST(WindowSound, ToneStartsWithoutAClick) {
  const std::vector<float> samples = renderSound({toneAt(0.010, 0.1, 1000)}, 0.05);
  const auto start = static_cast<std::size_t>(0.010 * kRate);
  // The ramp takes a millisecond; no sample jumps to full level at once.
  for (std::size_t i = start; i < start + 10; ++i)
    EXPECT_LT(std::abs(samples[i]), 0.25f * common::SpeakerSynth::kAmplitude) << i - start;
}

TEST(WindowSound, SilentEventsAndUnplayablePitchesAreSilent) {
  console::SoundEvent rest = toneAt(0.0, 0.1, 32767);
  console::SoundEvent staccatoGap{0.1, 0.1, 0.0, 440, true};  // sounds for no time at all
  EXPECT_EQ(peak(renderSound({rest, staccatoGap, toneAt(0.2, 0.1, 30000)}, 0.3), 0.0, 0.3), 0.0f);
}

TEST(WindowSound, MutedFadesOut) {
  const std::vector<float> samples = renderSound({toneAt(0.0, 0.1, 440)}, 0.1, true);
  EXPECT_LT(peak(samples, 0.005, 0.1), 1e-3f);
}

TEST(WindowSound, BuffersJoinSeamlessly) {
  const std::vector<console::SoundEvent> events = {toneAt(0.0101, 0.0331, 659), toneAt(0.04355, 0.05, 523)};
  const std::vector<float> whole = renderSound(events, 0.1);
  const std::vector<float> buffered = renderSound(events, 0.1, false, 512);
  ASSERT_EQ(whole.size(), buffered.size());
  for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(whole[i], buffered[i], 1e-5f) << i;
}

// ---- Screenshots ----------------------------------------------------------------------

TEST(WindowScreenshot, ShowsTheScreenAtFourThreeWithBlinkingPartsShowing) {
  console::Screen graphics;
  graphics.mode = console::ScreenMode::Graphics;
  graphics.columns = 40;
  graphics.palette = 1;
  graphics.pixel(10, 20) = 3;
  graphics.graphicsBackground = 4;
  const render::Picture shot = window::screenshotPicture(graphics);
  // 1600x1200 in a band of 67 across and 50 down.
  ASSERT_EQ(shot.width, 1600 + 2 * 67);
  ASSERT_EQ(shot.height, 1200 + 2 * 50);
  EXPECT_EQ(shot.at(67 + 50, 50 + 120), graphics.graphicsRgb(3));  // the pixel's top left
  EXPECT_EQ(shot.at(67 + 54, 50 + 125), graphics.graphicsRgb(3));  // its bottom right: five across, six down
  EXPECT_EQ(shot.at(67 + 55, 50 + 125), graphics.graphicsRgb(0));
  // On the graphics screen the border is the background colour.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{66, 600}, std::pair{1733, 1299}, std::pair{800, 49}})
    EXPECT_EQ(shot.at(x, y), console::kPcColours[4]) << x << "," << y;

  console::Screen text;
  text.border = 3;
  text.cell(1, 1) = console::Cell{219, console::makeAttr(30, 1)};  // a blinking full block
  const render::Picture textShot = window::screenshotPicture(text);
  // 2160x1600 in a band of 90 across and 67 down.
  ASSERT_EQ(textShot.width, 2160 + 2 * 90);
  ASSERT_EQ(textShot.height, 1600 + 2 * 67);
  EXPECT_EQ(textShot.at(90, 67), console::kPcColours[14]);
  EXPECT_EQ(textShot.at(89, 67), console::kPcColours[3]);  // the band left of the picture
  EXPECT_EQ(textShot.at(90, 66), console::kPcColours[3]);  // and above it
  EXPECT_EQ(textShot.at(2250, 1700), console::kPcColours[3]);
  EXPECT_EQ(textShot.at(2249, 1666), console::kPcColours[0]);  // the picture's bottom right, black
}

TEST(WindowName, Latin1ForIcccm) {
  EXPECT_EQ(window::latin1Name("ZUDOR — KAVALUNA (ljud av, uppspelning ×2)"),
            "ZUDOR - KAVALUNA (ljud av, uppspelning \xD7"
            "2)");
  EXPECT_EQ(window::latin1Name("skärmbild: /home/åsa/Bilder"), "sk\xE4rmbild: /home/\xE5sa/Bilder");
  EXPECT_EQ(window::latin1Name("♥\x01"), "??");  // beyond Latin-1, and no control character
}

TEST(WindowSettings, KeptAsLinesADamagedFileIsNone) {
  const window::WindowSettings settings{-20, 40, 1300, 980, true, true};
  EXPECT_EQ(window::parseWindowSettings(window::formatWindowSettings(settings)), settings);
  const std::vector<std::string> damaged = {
      "",                                // nothing: no size
      "size 800\n",                      // a number missing
      "size 800 600 7\n",                // one too many
      "size 0 600\n",                    // no window is 0 wide
      "size 800 600\nfullscreen 2\n",    // a flag is 0 or 1
      "size 800 600\ncolour blue\n",     // no such setting
      "size 800 600\nposition 1e9 2\n",  // no number
      "\x89PNG\r\n",                     // another file entirely
  };
  for (const std::string& text : damaged) EXPECT_FALSE(window::parseWindowSettings(text)) << text;
  EXPECT_EQ(window::parseWindowSettings("size 800 600\n"), (window::WindowSettings{0, 0, 800, 600, false, false}));
}

// Two displays side by side, the first 1920x1080, the second 1280x1024 to its right.
const std::vector<window::DisplayArea> kDisplays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST(WindowSettings, APlaceOrSizeNoDisplayShowsComesBackCentredAtTheUsualSize) {
  struct Case {
    window::WindowSettings saved;
    bool stands;
  };
  const std::vector<Case> cases = {
      {{100, 100, 800, 600, false, false}, true},
      {{2500, 100, 800, 600, false, false}, true},    // on the second display
      {{-700, 100, 800, 600, false, false}, true},    // a hand's width still on the first
      {{-760, 100, 800, 600, false, false}, false},   // too little of it to take hold of
      {{100, -10, 800, 600, false, false}, false},    // its title bar above every display
      {{2000, 1500, 800, 600, false, false}, false},  // a display unplugged
      {{40000, 0, 800, 600, false, false}, false},
      {{0, 0, 16385, 600, false, false}, false},  // larger than any display
      {{0, 0, 1280, 1081, false, false}, false},
  };
  for (const Case& c : cases) {
    window::WindowSettings fitted = c.saved;
    fitted.fullscreen = true;
    const auto why = window::fitToDisplays(fitted, kDisplays, 720, 540);
    EXPECT_EQ(!why.has_value(), c.stands) << c.saved.x << " " << c.saved.y << " " << c.saved.width;
    EXPECT_TRUE(fitted.fullscreen);  // the rest of the settings stand
    if (c.stands) {
      EXPECT_EQ(fitted.x, c.saved.x);
      EXPECT_EQ(fitted.width, c.saved.width);
    } else {
      EXPECT_EQ((window::Rect{fitted.x, fitted.y, fitted.width, fitted.height}), (window::Rect{600, 270, 720, 540}));
    }
  }
  // Whatever was saved, the window comes back where it can be taken hold of.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(-100000, 100000);
  std::uniform_int_distribution<int> size(1, 20000);
  for (int i = 0; i < 20000; ++i) {
    window::WindowSettings s{place(random), place(random), size(random), size(random), false, false};
    if (i % 2) s = {place(random) % 4000, place(random) % 2000, size(random) % 2000 + 1, size(random) % 1200 + 1};
    window::fitToDisplays(s, kDisplays, 720, 540);
    EXPECT_FALSE(window::fitToDisplays(s, kDisplays, 720, 540)) << s.x << " " << s.y;
    EXPECT_LE(s.width, 1920);
    EXPECT_LE(s.height, 1080);
  }
}

// XDG_CONFIG_HOME for the life of the object.
class ConfigHome {
 public:
  explicit ConfigHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~ConfigHome() {
    if (old_) {
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

std::optional<window::WindowSettings> loadSaying(std::string& said) {
  testing::internal::CaptureStderr();
  auto settings = window::loadWindowSettings("TOWERS", kDisplays, 720, 540);
  said = testing::internal::GetCapturedStderr();
  return settings;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The settings file is outside input: whatever stands at its name, the
// window starts (as new), says so in one line naming the file, quoted, and
// never blocks, fills its memory or dies.
TEST(WindowSettings, AFileThatCannotBeReadIsSaidInOneLineAndSetAside) {
  const testing_harness::TempDir home;
  const std::string config = home.path() + "/conf\x1b]0;X\a";
  const ConfigHome set(config);
  const std::filesystem::path file = window::windowSettingsPath();
  std::filesystem::create_directories(file.parent_path());
  const std::string shown = "conf\\x1b]0;X\\x07/kavaluna/window";
  std::string said;
  EXPECT_FALSE(loadSaying(said));  // a first run: nothing to say
  EXPECT_EQ(said, "");
  struct Case {
    std::function<void()> make;
    std::string why;
  };
  const std::vector<Case> cases = {
      {[&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "it is not a regular file"},
      {[&] { std::filesystem::create_symlink("/dev/zero", file); }, "it is not a regular file"},
      {[&] { std::filesystem::create_directory(file); }, "it is a directory"},
      {[&] {
         std::ofstream(file) << "size 800 600\n";
         std::filesystem::resize_file(file, 300u << 20);
       },
       "it is larger than 4 kB"},
      {[&] { std::ofstream(file) << "size 800 600\nposition \x1b[2J 0\n"; }, "is damaged"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    c.make();
    EXPECT_FALSE(loadSaying(said)) << c.why;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find(shown), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  }
  // A size no display can show is set aside, the file named; the rest stands.
  std::filesystem::remove(file);
  std::ofstream(file) << "size 16385 600\nposition 10 10\nmuted 1\n";
  const auto fitted = loadSaying(said);
  ASSERT_TRUE(fitted);
  EXPECT_EQ((window::WindowSettings{600, 270, 720, 540, false, true}), *fitted);
  EXPECT_NE(said.find(shown + ": size 16385 600 is larger than any display"), std::string::npos) << said;
}

// Written as the recordings are: beside it, then renamed over it; never
// through a link or into something that is not a file; a failed write keeps
// the settings saved before.
TEST(WindowSettings, SavedWholeOrNotAtAllAndNeverThroughALink) {
  const testing_harness::TempDir home;
  const ConfigHome set(home.path());
  const std::filesystem::path file = window::windowSettingsPath();
  const window::WindowSettings settings{10, 20, 800, 600, false, true};
  window::saveWindowSettings(settings, "TOWERS");
  EXPECT_EQ(fileText(file), window::formatWindowSettings(settings));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  // A failed write (here a file size limit; a full disk alike) leaves the old file.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 10;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // Said into a pipe, which no file size limit holds back.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::fflush(stderr);
  const int savedStderr = dup(2);
  dup2(pipeEnds[1], 2);
  close(pipeEnds[1]);
  window::saveWindowSettings(window::WindowSettings{1, 2, 3, 4, true, false}, "TOWERS");
  std::fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  std::string said(4096, '\0');
  said.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(pipeEnds[0], said.data(), said.size()))));
  close(pipeEnds[0]);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(said.find("cannot write the window's settings"), std::string::npos) << said;
  EXPECT_EQ(fileText(file), window::formatWindowSettings(settings));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  // A link at the name: neither it nor what it points at is written.
  const std::string precious = home.write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
  std::filesystem::remove(file);
  std::filesystem::create_symlink(precious, file);
  testing::internal::CaptureStderr();
  window::saveWindowSettings(settings, "TOWERS");
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileText(precious), "root:x:0:0:root:/root:/bin/bash\n");
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_NE(said.find("is a symbolic link, not written"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // Nor a FIFO, which would hold the window's end.
  std::filesystem::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  window::saveWindowSettings(settings, "TOWERS");
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("is not a regular file, not written"), std::string::npos) << said;
}

}  // namespace

#else

TEST(Window, NotBuilt) { GTEST_SKIP() << "built without the window front end (KAVALUNA_WINDOW=OFF)"; }

#endif
