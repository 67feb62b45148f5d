/*
 * Scales a picture from tables that say, for each shown column and row, which one or two source
 * pixels it takes and in what mix. axisSamples works the tables out once per axis when a
 * PictureScaler is built. scale then clips a region, asks shownSpan which shown pixels depend on
 * it, and fills them, first across into row buffers and then between two such rows. changedRegions
 * compares two pictures and gives rectangles in the form scale takes.
 */
#include "frontends/window/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace window {
namespace {

constexpr std::uint32_t kWhole = 256;

// `a` and `b` (0xRRGGBB) mixed, `weight`/256 of `b`.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = kWhole - weight;
  // Red and blue share one multiplication, since 8 empty bits lie above each. The weights add up
  // to 256, so the sum is at most 0xFF00FF00 and fits in 32 bits.
  const std::uint32_t redBlue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8;
  const std::uint32_t green = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8;
  return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// Right and bottom are clamped from left and top upwards, so a region wholly outside the picture
// gives a size of 0, never a negative one.
Rect clipped(Rect region, Size picture) {
  const int left = std::clamp(region.x, 0, picture.width);
  const int top = std::clamp(region.y, 0, picture.height);
  const int right = std::clamp(region.x + region.width, left, picture.width);
  const int bottom = std::clamp(region.y + region.height, top, picture.height);
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace

// Source 2, prescaled 4 and shown 3 give first {0, 0, 1}, second {0, 1, 1} and weight {0, 128, 0}:
// the middle pixel straddles the seam and is half of each. Unusable sizes give empty lists, for
// which shownSpan returns an empty span.
AxisSamples axisSamples(int source, int prescaled, int shown) {
  AxisSamples samples;
  if (source <= 0 || prescaled < source || shown <= 0) return samples;
  const std::int64_t repeat = prescaled / source;
  samples.first.resize(shown);
  samples.second.resize(shown);
  samples.weight.resize(shown);
  for (int i = 0; i < shown; ++i) {
    // The centre of shown pixel i in prescaled pixels, less half a pixel,
    // times 2 * shown to keep it whole: ((2i + 1) * prescaled - shown).
    const std::int64_t scaledUp = (2 * std::int64_t{i} + 1) * prescaled - shown;
    const std::int64_t denominator = 2 * std::int64_t{shown};
    // Negative when the shown picture is larger than the prescaled one and the centre falls before
    // the first pixel's centre; that pixel is then taken unmixed.
    std::int64_t lower = scaledUp < 0 ? 0 : scaledUp / denominator;
    std::int64_t rest = scaledUp < 0 ? 0 : scaledUp % denominator;
    std::int64_t upper = std::min<std::int64_t>(lower + 1, prescaled - 1);
    auto weight = static_cast<std::uint32_t>((rest * kWhole + denominator / 2) / denominator);
    // Rounding can reach 256, which means the next pixel whole. Stored that way, weights stay
    // below 256 and 0 remains the mark of an unmixed pixel.
    if (weight == kWhole) {
      lower = upper;
      weight = 0;
    }
    const int first = static_cast<int>(lower / repeat);
    const int second = static_cast<int>(upper / repeat);
    // Two prescaled pixels repeated from the same source pixel have the same colour, so a mix is
    // kept just where they come from different ones.
    const bool mixed = weight != 0 && second != first;
    samples.first[i] = first;
    samples.second[i] = mixed ? second : first;
    samples.weight[i] = mixed ? weight : 0;
  }
  return samples;
}

// With first {0, 0, 1} and second {0, 1, 1}, source pixel 1 (from 1, to 2) gives the span [1, 3).
// Searching `second` for the start is what brings in the blended pixel at the seam.
AxisSamples::Span AxisSamples::shownSpan(int from, int to) const {
  // Both lists only grow, and second[i] is first[i] or first[i] + 1.
  const auto begin = std::lower_bound(second.begin(), second.end(), from) - second.begin();
  const auto end = std::lower_bound(first.begin(), first.end(), to) - first.begin();
  return Span{static_cast<int>(begin), static_cast<int>(std::max(begin, end))};
}

// The tables hold for this picture size and layout alone, so the pictures given to scale must have
// that size.
PictureScaler::PictureScaler(Size picture, const Layout& layout, std::uint32_t opaqueBits)
    : across_(axisSamples(picture.width, layout.prescaled.width, layout.shown.width)),
      down_(axisSamples(picture.height, layout.prescaled.height, layout.shown.height)),
      opaqueBits_(opaqueBits) {}

void PictureScaler::scaleRow(const render::Picture& picture, int row, AxisSamples::Span columns,
                             std::vector<std::uint32_t>& line) {
  line.resize(static_cast<std::size_t>(columns.end - columns.begin));
  // `line` starts at columns.begin, not at shown column 0, so its indexes are relative to the
  // span.
  const std::uint32_t* source = picture.pixels.data() + static_cast<std::size_t>(row) * picture.width;
  for (int x = columns.begin; x < columns.end; ++x) {
    const std::uint32_t weight = across_.weight[x];
    const std::uint32_t left = source[across_.first[x]];
    line[x - columns.begin] = weight == 0 ? left : blend(left, source[across_.second[x]], weight);
  }
}

Rect PictureScaler::scale(const render::Picture& picture, Rect region, std::uint32_t* target, int stride) {
  const Rect part = clipped(region, Size{picture.width, picture.height});
  if (part.width == 0 || part.height == 0) return Rect{};
  const AxisSamples::Span columns = across_.shownSpan(part.x, part.x + part.width);
  const AxisSamples::Span rows = down_.shownSpan(part.y, part.y + part.height);
  // -1 means that no row is held. The buffers outlive the call, but their contents don't count in
  // the next one, where picture and columns may differ.
  int upperRow = -1;
  int lowerRow = -1;
  for (int y = rows.begin; y < rows.end; ++y) {
    const int first = down_.first[y];
    const int second = down_.second[y];
    // Shown rows come in runs from the same source rows: keep the last two.
    if (first == lowerRow) {
      // After a seam between source rows 0 and 1, the next shown rows start from row 1, already
      // scaled in lower_. The swap reuses it without a copy, and lower_ then holds the old upper
      // row, hence the -1.
      std::swap(upper_, lower_);
      upperRow = lowerRow;
      lowerRow = -1;
    }
    if (first != upperRow) {
      scaleRow(picture, first, columns, upper_);
      upperRow = first;
    }
    std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * stride + columns.begin;
    const std::uint32_t weight = down_.weight[y];
    // An unmixed row is written from upper_ alone, so the second source row isn't scaled until a
    // seam needs it.
    if (weight == 0) {
      for (std::size_t x = 0; x < upper_.size(); ++x) out[x] = upper_[x] | opaqueBits_;
      continue;
    }
    if (second != lowerRow) {
      scaleRow(picture, second, columns, lower_);
      lowerRow = second;
    }
    for (std::size_t x = 0; x < upper_.size(); ++x) out[x] = blend(upper_[x], lower_[x], weight) | opaqueBits_;
  }
  return Rect{columns.begin, rows.begin, columns.end - columns.begin, rows.end - rows.begin};
}

std::vector<Rect> changedRegions(const render::Picture& before, const render::Picture& after, int bandHeight) {
  std::vector<Rect> regions;
  const int width = after.width;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  // A band height of 0 or less would keep the loop below from moving down.
  bandHeight = std::max(1, bandHeight);
  for (int top = 0; top < after.height; top += bandHeight) {
    const int bottom = std::min(after.height, top + bandHeight);
    int left = width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* was = before.pixels.data() + static_cast<std::size_t>(y) * width;
      const std::uint32_t* is = after.pixels.data() + static_cast<std::size_t>(y) * width;
      // Past this point the row has at least one differing pixel, which is what stops the two
      // scans below; they have no bounds check.
      if (std::memcmp(was, is, rowBytes) == 0) continue;
      int x = 0;
      while (was[x] == is[x]) ++x;
      left = std::min(left, x);
      x = width - 1;
      while (was[x] == is[x]) --x;
      right = std::max(right, x + 1);
    }
    // An unchanged band still has left == width and right == 0 and adds nothing. A change in
    // columns 80 to 87 within rows 16 to 31, with bands of 16, gives {80, 16, 8, 16}.
    if (left < right) regions.push_back(Rect{left, top, right - left, bottom - top});
  }
  return regions;
}

}  // namespace window
