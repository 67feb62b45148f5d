#include "frontends/window/window_settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace window {
namespace {

bool readNumber(std::istringstream& line, int& out) {
  long value = 0;
  if (!(line >> value) || value < -100000 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

bool readFlag(std::istringstream& line, bool& out) {
  int value = 0;
  if (!readNumber(line, value) || (value != 0 && value != 1)) return false;
  out = value == 1;
  return true;
}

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
  std::string rest;
  return ok && !(line >> rest);
}

}  // namespace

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

std::string formatWindowSettings(const WindowSettings& settings) {
  return "position " + std::to_string(settings.x) + " " + std::to_string(settings.y) + "\nsize " +
         std::to_string(settings.width) + " " + std::to_string(settings.height) + "\nfullscreen " +
         (settings.fullscreen ? "1" : "0") + "\nmuted " + (settings.muted ? "1" : "0") + "\n";
}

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

std::optional<WindowSettings> loadWindowSettings(const std::string& program) {
  const std::filesystem::path path = windowSettingsPath();
  std::ifstream file(path);
  if (path.empty() || !file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  std::optional<WindowSettings> settings = parseWindowSettings(text.str());
  if (!settings) std::fprintf(stderr, "%s: %s is damaged; the window starts as new\n", program.c_str(), path.c_str());
  return settings;
}

void saveWindowSettings(const WindowSettings& settings) {
  const std::filesystem::path path = windowSettingsPath();
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream(path) << formatWindowSettings(settings);
}

}  // namespace window
