// The window's picture made on the CPU: the console's picture scaled into
// the 4:3 space as its Layout says (whole source pixels, only the seams
// between them blended, as a smooth pass over the whole-number prescaled
// picture would blend them), and made again only where the picture changed.
// A blinking cursor then costs one cell's worth of pixels, not a window.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/window/window_geometry.h"
#include "render/renderer.h"

namespace window {

// How the shown pixels along one axis take their source pixels: shown pixel
// i is source pixel first[i] blended with second[i] by weight[i]/256 (and
// second[i] == first[i] wherever weight[i] is 0).
struct AxisSamples {
  std::vector<int> first;
  std::vector<int> second;
  std::vector<std::uint32_t> weight;

  // The shown pixels [begin, end) that take from source pixels [from, to).
  struct Span {
    int begin = 0;
    int end = 0;
  };
  Span shownSpan(int from, int to) const;
};

// `source` pixels repeated to `prescaled` (a whole multiple), then sampled
// linearly at the centres of `shown` pixels.
AxisSamples axisSamples(int source, int prescaled, int shown);

class PictureScaler {
 public:
  // `opaqueBits` are set in every pixel written (an alpha channel, if the
  // target has one).
  PictureScaler(Size picture, const Layout& layout, std::uint32_t opaqueBits = 0);

  // Writes the shown pixels that take from `region` of `picture` into
  // `target` (the shown rectangle's top left, `stride` pixels a row) and
  // returns them, relative to the shown rectangle.
  Rect scale(const render::Picture& picture, Rect region, std::uint32_t* target, int stride);

 private:
  // The shown row of source row `row` over the shown columns in `line`.
  void scaleRow(const render::Picture& picture, int row, AxisSamples::Span columns, std::vector<std::uint32_t>& line);

  AxisSamples across_;
  AxisSamples down_;
  std::uint32_t opaqueBits_;
  std::vector<std::uint32_t> upper_;
  std::vector<std::uint32_t> lower_;
};

// Where `after` differs from `before` (a picture of the same size): per band
// of `bandHeight` rows, one rectangle over the band's changed columns.
std::vector<Rect> changedRegions(const render::Picture& before, const render::Picture& after, int bandHeight);

}  // namespace window
