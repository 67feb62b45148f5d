// What the window keeps between runs: its place and size, full screen and
// sound off, in $XDG_CONFIG_HOME/kavaluna/window (~/.config when unset), one
// "name value" a line. The file is read as every outside file is (a regular
// file of a few kilobytes at most) and written as the recordings are (beside
// it, then renamed over it); a file that cannot be read or used is left
// aside with one line on stderr naming it, and the window then starts as it
// would the first time. Nothing about it is ever fatal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace window {

struct WindowSettings {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool muted = false;
  bool operator==(const WindowSettings&) const = default;
};

// The most the settings file may hold: four short lines fit many times over.
inline constexpr std::size_t kLargestSettingsFile = 4096;

// How much of a window must be on a display for it to be found there and
// dragged back: a piece of its title bar.
inline constexpr int kLeastVisibleWidth = 64;
inline constexpr int kLeastVisibleHeight = 32;

// The settings in `text`; nothing when a line is not one of them, a number
// is not one, or a size is below 1.
std::optional<WindowSettings> parseWindowSettings(const std::string& text);
std::string formatWindowSettings(const WindowSettings& settings);

// A display's usable area on the desktop.
struct DisplayArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Sets aside a place and size the displays of now cannot show: a window
// larger than the largest display, or with too little of it on any display
// (one that was unplugged), comes back at `defaultWidth` x `defaultHeight`
// centred on the first display. Returns why it was set aside; nothing when
// the settings stand (or there is no display to judge by).
std::optional<std::string> fitToDisplays(WindowSettings& settings, const std::vector<DisplayArea>& displays,
                                         int defaultWidth, int defaultHeight);

// The file they live in; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path windowSettingsPath();

// The settings saved last, fitted to `displays`; nothing on a first run or a
// file that cannot be read or used, which `program` names in one line on
// stderr, as it does a place or size set aside.
std::optional<WindowSettings> loadWindowSettings(const std::string& program, const std::vector<DisplayArea>& displays,
                                                 int defaultWidth, int defaultHeight);
// Saves them, quietly doing nothing where the folder cannot be made; a
// failed write, or a link or other non-regular file at the file's name
// (which is left as it is), is one line on stderr and the old file stays.
void saveWindowSettings(const WindowSettings& settings, const std::string& program);

}  // namespace window
