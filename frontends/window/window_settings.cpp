/*
 * Turns the window's settings into a small text file and back, and corrects a place or size that
 * the present displays cannot show. Loading finds the path, reads the file, parses it line by line
 * and then fits the result to the displays; saving formats the values and writes the file whole.
 * Parsing is all or nothing: one bad line discards the file, while a place that does not fit is
 * replaced and the other settings kept. Problems with the file become a line on stderr, so the
 * caller just gets no settings or a failed save.
 */
#include "frontends/window/window_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "console/errors.h"
#include "console/output_file.h"
#include "console/quoted.h"
#include "console/regular_file.h"

namespace window {
namespace {

// `out` is changed only on success. Reading stops at the first character that is not part of the
// number: "12x" gives 12 and leaves "x", which then fails the next read or the check for leftovers
// in readSetting.
bool readNumber(std::istringstream& line, int& out) {
  long value = 0;
  if (!(line >> value) || value < -100000 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

// Accepts just 0 and 1; a 2 is refused instead of counting as true.
bool readFlag(std::istringstream& line, bool& out) {
  int value = 0;
  if (!readNumber(line, value) || (value != 0 && value != 1)) return false;
  out = value == 1;
  return true;
}

// An unknown name leaves `ok` false and so fails. `settings` may be half changed when this returns
// false, for example x without y, so the caller must throw it away then.
bool readSetting(const std::string& text, WindowSettings& settings) {
  std::istringstream line(text);
  std::string name;
  line >> name;
  bool ok = false;
  if (name == "position") {
    ok = readNumber(line, settings.x) && readNumber(line, settings.y);
  } else if (name == "size") {
    ok = readNumber(line, settings.width) && readNumber(line, settings.height) && settings.width > 0 &&
         settings.height > 0;
  } else if (name == "fullscreen") {
    ok = readFlag(line, settings.fullscreen);
  } else if (name == "muted") {
    ok = readFlag(line, settings.muted);
  }
  // Anything after the expected values makes the line bad: "size 800 600 5" is refused.
  std::string rest;
  return ok && !(line >> rest);
}

}  // namespace

// Empty lines are skipped, and a setting given twice takes its later value. A size is required, as
// its default of 0 by 0 is no usable window; a missing position or flag keeps its default.
std::optional<WindowSettings> parseWindowSettings(const std::string& text) {
  WindowSettings settings;
  bool sized = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (!readSetting(line, settings)) return std::nullopt;
    sized = sized || line.rfind("size", 0) == 0;
  }
  if (!sized) return std::nullopt;
  return settings;
}

// Writes the names and the 0 or 1 flags that readSetting accepts, so a change to either must be
// made in both.
std::string formatWindowSettings(const WindowSettings& settings) {
  return "position " + std::to_string(settings.x) + " " + std::to_string(settings.y) + "\nsize " +
         std::to_string(settings.width) + " " + std::to_string(settings.height) + "\nfullscreen " +
         (settings.fullscreen ? "1" : "0") + "\nmuted " + (settings.muted ? "1" : "0") + "\n";
}

// A variable that is set but empty counts as unset. The empty path returned without either one
// tells load and save to do nothing.
std::filesystem::path windowSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path folder;
  if (config && *config) {
    folder = config;
  } else if (home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return folder / "kavaluna" / "window";
}

namespace {

// Whether enough of the window's top edge (its title bar) lies on `display`
// to be seen and dragged.
bool reachableOn(const WindowSettings& settings, const DisplayArea& display) {
  // The overlap is worked out in long long so that adding a position and a width cannot overflow.
  // On a display from 0 to 1920, a window 800 wide at x 1900 overlaps by 1920 - 1900 = 20, less
  // than the 64 needed; at x 1800 it overlaps by 120 and passes. A window narrower than 64 must
  // lie on the display with its whole width.
  const long long left = std::max<long long>(settings.x, display.x);
  const long long right = std::min<long long>(static_cast<long long>(settings.x) + settings.width,
                                              static_cast<long long>(display.x) + display.width);
  // The strip must lie fully between the display's top and bottom, so a window whose top edge is
  // above the display fails even if the rest of it shows.
  const long long topStrip = std::min(settings.height, kLeastVisibleHeight);
  return right - left >= std::min(settings.width, kLeastVisibleWidth) && settings.y >= display.y &&
         static_cast<long long>(settings.y) + topStrip <= static_cast<long long>(display.y) + display.height;
}

}  // namespace

// Size is judged before position, so a window that fails both is reported for its size. A size
// equal to the largest still passes. Full screen and mute are not touched.
std::optional<std::string> fitToDisplays(WindowSettings& settings, const std::vector<DisplayArea>& displays,
                                         int defaultWidth, int defaultHeight) {
  if (displays.empty()) return std::nullopt;
  int widest = 0;
  int tallest = 0;
  bool reachable = false;
  for (const DisplayArea& display : displays) {
    // The two maxima are taken separately and may come from different displays.
    widest = std::max(widest, display.width);
    tallest = std::max(tallest, display.height);
    reachable = reachable || reachableOn(settings, display);
  }
  std::string why;
  if (settings.width > widest || settings.height > tallest) {
    why = "size " + std::to_string(settings.width) + " " + std::to_string(settings.height) +
          " is larger than any display";
  } else if (!reachable) {
    why = "position " + std::to_string(settings.x) + " " + std::to_string(settings.y) + " is off every display";
  } else {
    return std::nullopt;
  }
  // Place and size are replaced together, whichever was at fault. A default of 800 by 600 on a
  // 1920 by 1080 display at 0, 0 gives x = (1920 - 800) / 2 = 560 and y = (1080 - 600) / 2 = 240.
  const DisplayArea& first = displays.front();
  settings.width = defaultWidth;
  settings.height = defaultHeight;
  settings.x = first.x + (first.width - defaultWidth) / 2;
  settings.y = first.y + (first.height - defaultHeight) / 2;
  return why;
}

std::optional<WindowSettings> loadWindowSettings(const std::string& program, const std::vector<DisplayArea>& displays,
                                                 int defaultWidth, int defaultHeight) {
  const std::filesystem::path path = windowSettingsPath();
  struct stat status {};
  // A file that does not exist is the ordinary first run and gets no message. lstat looks at the
  // name itself, so a link that points nowhere is not mistaken for that; other errors go on to the
  // read, which reports them.
  if (path.empty() || (::lstat(path.c_str(), &status) != 0 && errno == ENOENT)) return std::nullopt;
  const std::string shown = console::quoted(path.string(), console::kQuotedPathCharacters);
  std::optional<WindowSettings> settings;
  try {
    settings = parseWindowSettings(console::readRegularFile(path.string(), kLargestSettingsFile));
  } catch (const console::ConsoleError& error) {
    std::fprintf(stderr, "%s: %s; the window starts as new\n", program.c_str(), error.what());
    return std::nullopt;
  }
  if (!settings) {
    std::fprintf(stderr, "%s: %s is damaged; the window starts as new\n", program.c_str(), shown.c_str());
    return std::nullopt;
  }
  // The settings are still returned after a correction, now with the centred place and default
  // size.
  if (const std::optional<std::string> why = fitToDisplays(*settings, displays, defaultWidth, defaultHeight))
    std::fprintf(stderr, "%s: %s: %s; the window starts centred at its usual size\n", program.c_str(), shown.c_str(),
                 why->c_str());
  return settings;
}

void saveWindowSettings(const WindowSettings& settings, const std::string& program) {
  const std::filesystem::path path = windowSettingsPath();
  if (path.empty()) return;
  // The error code keeps a folder that cannot be made from raising a filesystem exception here,
  // which matters because WindowPresentation saves from its destructor.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Renaming over a link would replace the link; writing through it would
  // overwrite whatever it points at. Neither: the file is left as it is.
  struct stat status {};
  // When lstat fails, as it does when no file has been saved yet, the save goes on to the write.
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "%s: %s is %s, not written; the window's settings are not kept\n", program.c_str(),
                 console::quoted(path.string(), console::kQuotedPathCharacters).c_str(),
                 S_ISLNK(status.st_mode) ? "a symbolic link" : "not a regular file");
    return;
  }
  // The failure is caught here because an exception leaving the destructor that calls this would
  // end the program.
  try {
    console::writeWholeFile(path.string(), formatWindowSettings(settings), "the window's settings");
  } catch (const console::ConsoleError& failure) {
    std::fprintf(stderr, "%s: %s; the settings saved before stay\n", program.c_str(), failure.what());
  }
}

}  // namespace window
