// What the window keeps between runs: its place and size, full screen and
// sound off, in $XDG_CONFIG_HOME/kavaluna/window (~/.config when unset), one
// "name value" a line. A file that cannot be read as such is left aside with
// one line on stderr; the window then starts as it would the first time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// The settings in `text`; nothing when a line is not one of them, a number
// is not one, or a size is below 1.
std::optional<WindowSettings> parseWindowSettings(const std::string& text);
std::string formatWindowSettings(const WindowSettings& settings);

// The file they live in; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path windowSettingsPath();

// The settings saved last; nothing on a first run or a damaged file (which
// `program` names in one line on stderr).
std::optional<WindowSettings> loadWindowSettings(const std::string& program);
// Saves them, quietly doing nothing where the folder cannot be made.
void saveWindowSettings(const WindowSettings& settings);

}  // namespace window
