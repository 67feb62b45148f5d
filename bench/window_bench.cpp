// The window front end on a real X display ($DISPLAY; bench/window_latency.sh
// starts a virtual one): how soon a typed key reaches the keyboard buffer,
// how long the first frame takes, and what a program that waits for a key
// costs while nothing happens.
#include <benchmark/benchmark.h>

#ifdef KAVALUNA_HAVE_WINDOW

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include "console/console.h"
#include "frontends/window/window_front_end.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A keyboard for the X server: key presses through its test extension, as
// a real keyboard's arrive. Xlib and the extension are loaded at run time,
// so that the build needs neither.
class XKeyboard {
 public:
  XKeyboard() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
    flush_ = reinterpret_cast<Flush>(dlsym(x11_, "XFlush"));
    keycode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
    width_ = reinterpret_cast<DisplaySize>(dlsym(x11_, "XDisplayWidth"));
    height_ = reinterpret_cast<DisplaySize>(dlsym(x11_, "XDisplayHeight"));
    fakeKey_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
    fakeMotion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
    if (open_ && close_ && flush_ && keycode_ && width_ && height_ && fakeKey_ && fakeMotion_)
      display_ = open_(nullptr);
  }
  ~XKeyboard() {
    if (display_) close_(display_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool ready() const { return display_ != nullptr; }

  // Keys go to the window under the pointer while no window has the focus;
  // the window opens in the middle of the screen.
  void pointAtScreenCentre() {
    fakeMotion_(display_, -1, width_(display_, 0) / 2, height_(display_, 0) / 2, 0);
    flush_(display_);
  }

  void type(unsigned long keysym) {
    const unsigned code = keycode_(display_, keysym);
    fakeKey_(display_, code, 1, 0);
    fakeKey_(display_, code, 0, 0);
    flush_(display_);
  }

 private:
  struct Display;
  using OpenDisplay = Display* (*)(const char*);
  using CloseDisplay = int (*)(Display*);
  using Flush = int (*)(Display*);
  using KeysymToKeycode = unsigned char (*)(Display*, unsigned long);
  using DisplaySize = int (*)(Display*, int);
  using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
  using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  Display* display_ = nullptr;
  OpenDisplay open_ = nullptr;
  CloseDisplay close_ = nullptr;
  Flush flush_ = nullptr;
  KeysymToKeycode keycode_ = nullptr;
  DisplaySize width_ = nullptr;
  DisplaySize height_ = nullptr;
  FakeKey fakeKey_ = nullptr;
  FakeMotion fakeMotion_ = nullptr;
};

// A window and its console, as the runner makes them.
struct Session {
  std::unique_ptr<console::FrontEnd> frontEnd = window::makeWindowFrontEnd("window_bench");
  console::Console console{frontEnd->device(), console::ConsoleOptions{}};
  Session() {
    frontEnd->attach(console);
    console.print("Antal brickor [ 1 till 13]  .."_cp);
    console.sleep(0.2);  // the first frame is up, the window mapped
  }
  ~Session() { frontEnd->detach(); }
  const window::WindowCounters& counters() const { return *window::countersOf(*frontEnd); }
};

bool haveDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no X display: run bench/window_latency.sh, which starts one");
  return false;
}

constexpr unsigned long kKeysymA = 0x61;

// From the moment the X server is given a key press to the moment the
// program has the key: arg 0 a program polling in a loop (the menu), arg 1 a
// program blocked in a key wait (TOWERS's question).
void BM_KeyEventToKeyboardBuffer(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const bool polling = state.range(0) == 0;
  Session session;
  XKeyboard keyboard;
  if (!keyboard.ready()) {
    state.SkipWithError("cannot load Xlib and its test extension (libX11.so.6, libXtst.so.6)");
    return;
  }
  keyboard.pointAtScreenCentre();
  std::atomic<int> wanted = 0;
  std::atomic<bool> stop = false;
  std::atomic<Clock::rep> sentAt = 0;
  std::thread typist([&] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseMicros(1000, 6000);  // out of step with the polls
    int typed = 0;
    while (!stop) {
      if (wanted.load() == typed) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
      sentAt = Clock::now().time_since_epoch().count();
      keyboard.type(kKeysymA);
      ++typed;
    }
  });
  double worst = 0.0;
  int withinOneMs = 0;
  for (auto _ : state) {
    ++wanted;
    if (polling) {
      while (session.console.inkey().empty()) {
      }
    } else {
      session.console.waitChar();
    }
    const double latency =
        std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(sentAt.load())).count();
    worst = std::max(worst, latency);
    if (latency <= 0.001) ++withinOneMs;
    state.SetIterationTime(latency);
  }
  stop = true;
  typist.join();
  state.counters["worst_ms"] = worst * 1000.0;
  state.counters["within_1ms_percent"] = 100.0 * withinOneMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyEventToKeyboardBuffer)->Arg(0)->Arg(1)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From nothing to the first frame of the console's screen on the display.
void BM_TimeToFirstFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::unique_ptr<console::FrontEnd> frontEnd = window::makeWindowFrontEnd("window_bench");
    console::Console console(frontEnd->device(), console::ConsoleOptions{});
    frontEnd->attach(console);
    console.print("Hej");
    while (window::countersOf(*frontEnd)->framesPresented == 0) console.sleep(0.0005);
    state.SetIterationTime(secondsSince(start));
    frontEnd->detach();
  }
}
BENCHMARK(BM_TimeToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten seconds of a program waiting for a key that does not come: arg 0
// polling (the menu's loop), arg 1 polling with a blinking cursor (the
// frames it costs), arg 2 blocked in a key wait. Reports the share of one
// core used and the frames presented.
void BM_WaitingForAKey(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  constexpr double kSeconds = 10.0;
  Session session;
  XKeyboard keyboard;
  if (state.range(0) == 1) session.console.showCursor(true);
  for (auto _ : state) {
    const std::uint64_t framesBefore = session.counters().framesPresented;
    const double cpuBefore = cpuSeconds();
    const Clock::time_point start = Clock::now();
    if (state.range(0) == 2) {
      if (!keyboard.ready()) {
        state.SkipWithError("cannot load Xlib and its test extension (libX11.so.6, libXtst.so.6)");
        return;
      }
      keyboard.pointAtScreenCentre();
      std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        keyboard.type(kKeysymA);
      });
      session.console.waitChar();
      typist.join();
    } else {
      const double until = session.console.now() + kSeconds;
      while (session.console.now() < until) session.console.inkey();
    }
    const double wall = secondsSince(start);
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = (cpuSeconds() - cpuBefore) / wall * 100.0;
    state.counters["frames"] = static_cast<double>(session.counters().framesPresented - framesBefore);
  }
}
BENCHMARK(BM_WaitingForAKey)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

#else

namespace {
void BM_WindowNotBuilt(benchmark::State& state) {
  state.SkipWithError("built without the window front end (KAVALUNA_WINDOW=OFF)");
}
BENCHMARK(BM_WindowNotBuilt);
}  // namespace

#endif

BENCHMARK_MAIN();
