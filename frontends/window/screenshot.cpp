#include "frontends/window/screenshot.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "frontends/window/window_geometry.h"

namespace window {

render::Picture screenshotPicture(const console::Screen& screen) {
  const render::Picture picture = render::renderScreen(screen);
  const Factors factors = screenshotFactors(Size{picture.width, picture.height});
  return render::scale(picture, factors.x, factors.y);
}

std::string freeScreenshotName(const std::string& stem) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = stem + "-" + stamp;
  std::string name = base + ".png";
  for (int copy = 2; std::filesystem::exists(name); ++copy) name = base + "-" + std::to_string(copy) + ".png";
  return name;
}

std::string saveScreenshot(const console::Screen& screen, const std::string& stem) {
  const std::string name = freeScreenshotName(stem);
  render::writePng(screenshotPicture(screen), name);
  return name;
}

}  // namespace window
