// The flight in words: the height of the feet over the ground below, the
// speed down and sideways, the fuel, and whether the pad lies below or to
// which side. Rounded, so that a reader hears a change, not every step.
#include <cmath>
#include <cstdio>

#include "console/cp437.h"
#include "programs/skorvate/skorvate.h"

namespace skorvate {
namespace {

constexpr float kPadCentreX = (kPadLeftX + kPadRightX) / 2.0f;
constexpr int kHeightStep = 5;  // pixels: the height is said to the nearest step

std::string tenths(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(std::fabs(value)));
  return text;
}

}  // namespace

void Skorvate::describeFlight(int feetY) {
  const int x = toPixel(landerX);
  int groundY = console::kGraphicsHeight;
  for (int y = std::max(feetY + 1, 0); y < console::kGraphicsHeight; ++y)
    if (x >= 0 && x < console::kGraphicsWidth && con.point(x, y) == kGroundColour) {
      groundY = y;
      break;
    }
  const int height = (groundY - feetY) / kHeightStep * kHeightStep;
  std::vector<std::string> lines;
  lines.push_back("Höjd " + std::to_string(std::max(height, 0)));
  const float down = std::round(speedY * 10.0f) / 10.0f;
  lines.push_back("Fart " + std::string(down < 0.0f ? "uppåt " : "nedåt ") + tenths(down));
  const float side = std::round(speedX * 10.0f) / 10.0f;
  lines.push_back(side == 0.0f ? std::string("Sidled stilla")
                               : "Sidled " + tenths(side) + (side > 0.0f ? " åt höger" : " åt vänster"));
  lines.push_back("Bränsle " + std::to_string(static_cast<int>(std::max(fuel, 0.0f))));
  if (landerX >= kPadLeftX && landerX <= kPadRightX) {
    lines.push_back("Under: plattan");
  } else {
    const int away = static_cast<int>(std::lround(std::fabs(kPadCentreX - landerX)));
    lines.push_back("Under: mark, plattan " + std::to_string(away) + " steg åt " +
                    (landerX < kPadCentreX ? "höger" : "vänster"));
  }
  for (std::string& line : lines) line = console::toCp437(line);
  con.describe(std::move(lines));
}

}  // namespace skorvate
