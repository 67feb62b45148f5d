#include "frontends/window/window_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace window {
namespace {

// Whole-number scaling wins over filling the 4:3 space when it is at least
// this tall a part of it.
constexpr double kWholeNumberMinimumShare = 0.9;

// Window heights that give 4:3 in whole pixels, largest first; 1200 shows
// the graphics screen five across and six down.
constexpr std::array<int, 8> kWindowHeights = {1200, 960, 900, 768, 720, 600, 480, 240};
constexpr double kDesktopShare = 0.9;

bool fourThree(Size picture, Factors factors) {
  const double shape = static_cast<double>(picture.width * factors.x) / (picture.height * factors.y);
  return std::abs(shape / (4.0 / 3.0) - 1.0) <= kShapeTolerance;
}

// The vertical factor that brings `factorX` closest to 4:3.
int matchingFactorY(Size picture, int factorX) {
  const double exact = factorX * picture.width * 3.0 / (picture.height * 4.0);
  return std::max(1, static_cast<int>(std::lround(exact)));
}

Rect centred(Size area, Size inner) {
  return Rect{(area.width - inner.width) / 2, (area.height - inner.height) / 2, inner.width, inner.height};
}

int ceilDivide(int a, int b) { return (a + b - 1) / b; }

}  // namespace

Rect fitFourThree(Size area) {
  if (area.width <= 0 || area.height <= 0) return Rect{};
  Size inner{area.width, area.width * 3 / 4};
  if (inner.height > area.height) inner = Size{area.height * 4 / 3, area.height};
  return centred(area, inner);
}

Size borderBand(Size shown) {
  return Size{static_cast<int>(std::lround(shown.width * kBorderBandShare)),
              static_cast<int>(std::lround(shown.height * kBorderBandShare))};
}

Rect pictureSpace(Size area) {
  const Rect space = fitFourThree(area);
  // The band is a share of the picture, so the picture is this part of the space.
  constexpr double kPictureShare = 1.0 / (1.0 + 2.0 * kBorderBandShare);
  const Size inner{static_cast<int>(space.width * kPictureShare), static_cast<int>(space.height * kPictureShare)};
  return centred(area, inner);
}

Factors largestFourThreeFactors(Size area, Size picture) {
  if (picture.width <= 0 || picture.height <= 0) return Factors{0, 0};
  for (int x = area.width / picture.width; x >= 1; --x) {
    const Factors factors{x, matchingFactorY(picture, x)};
    if (picture.height * factors.y <= area.height && fourThree(picture, factors)) return factors;
  }
  return Factors{0, 0};
}

Layout layoutPicture(Size drawable, Size picture) {
  const Rect space = pictureSpace(drawable);
  const Factors whole = largestFourThreeFactors(Size{space.width, space.height}, picture);
  if (whole.x > 0 && picture.height * whole.y >= kWholeNumberMinimumShare * space.height) {
    const Size size{picture.width * whole.x, picture.height * whole.y};
    return Layout{centred(drawable, size), size, true};
  }
  if (space.width == 0 || picture.width <= 0 || picture.height <= 0) return Layout{space, picture, false};
  // Scaling up past the space and then down by less than half keeps every
  // source pixel a solid block with at most one blended seam.
  const Size prescaled{picture.width * std::max(1, ceilDivide(space.width, picture.width)),
                       picture.height * std::max(1, ceilDivide(space.height, picture.height))};
  const bool exact = prescaled.width == space.width && prescaled.height == space.height;
  return Layout{space, prescaled, exact};
}

Factors screenshotFactors(Size picture) {
  if (picture.width <= 0 || picture.height <= 0) return Factors{};
  constexpr int kMostAcross = 24;
  for (int x = 1; x <= kMostAcross; ++x) {
    const Factors factors{x, matchingFactorY(picture, x)};
    if (fourThree(picture, factors)) return factors;
  }
  return Factors{};
}

Size defaultWindowSize(Size usable) {
  for (const int height : kWindowHeights) {
    const Size size{height * 4 / 3, height};
    if (size.width <= kDesktopShare * usable.width && size.height <= kDesktopShare * usable.height) return size;
  }
  return Size{kWindowHeights.back() * 4 / 3, kWindowHeights.back()};
}

}  // namespace window
