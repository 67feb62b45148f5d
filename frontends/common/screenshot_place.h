// Where the front ends put a screenshot: the desktop's pictures folder
// (XDG_PICTURES_DIR, from the environment or the desktop's user-dirs.dirs,
// else ~/Pictures) in a folder "kavaluna", made when missing; the current
// directory when that cannot be made.
#pragma once

#include <filesystem>
#include <string>

namespace common {

// The pictures folder as the desktop names it; empty when nothing names one.
std::filesystem::path picturesFolder();

// The folder a screenshot goes to, made when missing.
std::filesystem::path screenshotFolder();

// A file in `folder` that is not taken yet: STEM-YYYYMMDD-HHMMSS.png, with
// -2, -3... when a second comes twice.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, const std::string& stem);

}  // namespace common
