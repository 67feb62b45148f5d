/*
 * Chooses the folder and the file name for a screenshot. The pictures folder comes from the
 * environment, then the desktop's file, then the home folder, the first that is not empty;
 * screenshotFolder makes its own folder inside it, and freeScreenshotPath names a file there by
 * local time.
 */
#include "frontends/common/screenshot_place.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <system_error>

#include "console/errors.h"
#include "console/regular_file.h"

namespace common {
namespace {

// user-dirs.dirs names a handful of folders.
constexpr std::size_t kLargestUserDirsFile = 64 * 1024;

// A variable that is unset and one that is empty both give "", so callers test only for empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, $HOME expanded.
std::string fromUserDirs(const std::string& home) {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (config.empty()) return {};
  // The desktop's file, read as any outside file is: a FIFO or a device
  // there must not hold the run. One that cannot be read names nothing.
  std::string text;
  try {
    text = console::readRegularFile(config + "/user-dirs.dirs", kLargestUserDirsFile);
  } catch (const console::ConsoleError&) {
    return {};
  }
  std::istringstream file(text);
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    // Takes what stands between the quotes: for "$HOME/Pictures" the line has 33 characters, the
    // key 18 and the closing quote 1, which leaves 14.
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // 5 is the length of "$HOME"; a value that does not begin with it is kept as written.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return {};
}

}  // namespace

std::filesystem::path picturesFolder() {
  const std::string home = environment("HOME");
  std::string folder = environment("XDG_PICTURES_DIR");
  if (folder.empty()) folder = fromUserDirs(home);
  if (folder.empty() && !home.empty()) folder = home + "/Pictures";
  return folder;
}

std::filesystem::path screenshotFolder() {
  const std::filesystem::path pictures = picturesFolder();
  if (pictures.empty()) return ".";
  const std::filesystem::path folder = pictures / "kavaluna";
  // With an error_code a failure does not throw. The error itself is not looked at: is_directory
  // decides, so a folder that was there already will do.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path(".");
}

std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, const std::string& stem) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = stem + "-" + stamp;
  std::filesystem::path path = folder / (base + ".png");
  // The first name has no number, so the second file of the same second gets -2.
  for (int copy = 2; std::filesystem::exists(path); ++copy)
    path = folder / (base + "-" + std::to_string(copy) + ".png");
  return path;
}

}  // namespace common
