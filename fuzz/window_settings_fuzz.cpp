// The window's settings file, as a stranger may have left it, and the
// displays of the day it is read on. The first 16 bytes (when there are that
// many) give up to two displays; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/window/window_settings.h"
#include "fuzz/check.h"

namespace {

// Builds up to two displays from signed 16-bit numbers, then parses the remaining bytes as
// settings. Settings that parse must survive being formatted and parsed again. With at least one
// display they are then fitted to it, and the result must be reachable on a single display and no
// larger than the largest width and height.
int smallNumber(const std::uint8_t* at) {
  std::int16_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The visible part must lie on one display; parts on two displays are not added up. A window at x
// = -500, 640 wide, on a display from 0 to 800 gives left 0 and right 140, so 140 columns show. A
// window narrower than kLeastVisibleWidth has to show its whole width.
bool onSomeDisplay(const window::WindowSettings& s, const std::vector<window::DisplayArea>& displays) {
  for (const window::DisplayArea& d : displays) {
    const long long left = std::max<long long>(s.x, d.x);
    const long long right =
        std::min<long long>(static_cast<long long>(s.x) + s.width, static_cast<long long>(d.x) + d.width);
    if (right - left >= std::min(s.width, window::kLeastVisibleWidth) && s.y >= d.y &&
        s.y + std::min(s.height, window::kLeastVisibleHeight) <= static_cast<long long>(d.y) + d.height)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<window::DisplayArea> displays;
  if (size >= 16) {
    for (std::size_t i = 0; i < 2; ++i) {
      const std::uint8_t* at = data + i * 8;
      window::DisplayArea d{smallNumber(at), smallNumber(at + 2), smallNumber(at + 4), smallNumber(at + 6)};
      // Displays are at least a small screen's size.
      if (d.width >= 320 && d.height >= 200) displays.push_back(d);
    }
    data += 16;
    // The 16 bytes are used up even when both areas are too small to keep; the run then ends after
    // the round trip.
    size -= 16;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto settings = window::parseWindowSettings(text);
  if (!settings) return 0;
  fuzz::check(settings->width > 0 && settings->height > 0, "a size read is at least 1 by 1");
  fuzz::check(window::parseWindowSettings(window::formatWindowSettings(*settings)) == settings,
              "settings written read back the same");
  if (displays.empty()) return 0;
  // Fitting works on a copy, so the settings as read remain for the comparison below.
  window::WindowSettings fitted = *settings;
  const int defaultWidth = std::min(640, displays.front().width);
  const int defaultHeight = std::min(480, displays.front().height);
  const auto why = window::fitToDisplays(fitted, displays, defaultWidth, defaultHeight);
  fuzz::check(why.has_value() != (fitted == *settings), "settings are changed exactly when a reason is given");
  fuzz::check(onSomeDisplay(fitted, displays), "the window's title bar is on a display");
  // Width and height are taken separately: displays of 1920 by 1080 and 1080 by 1920 allow up to
  // 1920 by 1920.
  int widest = 0;
  int tallest = 0;
  for (const window::DisplayArea& d : displays) {
    widest = std::max(widest, d.width);
    tallest = std::max(tallest, d.height);
  }
  fuzz::check(fitted.width <= widest && fitted.height <= tallest, "no window is larger than the largest display");
  return 0;
}
