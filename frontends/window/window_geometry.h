// Where the console's picture goes in the window: the 4:3 shape of a PC
// monitor whatever the screen mode, a band of the border colour around it as
// a monitor's overscan shows, whole-number scaling where it fits, and the
// rest of the window in the border colour too.
#pragma once

namespace window {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Factors {
  int x = 1;
  int y = 1;
  bool operator==(const Factors&) const = default;
};

// A whole-number scaling counts as 4:3 when its shape is this close to it
// (720x400 text tripled across and quadrupled down is 1.35:1, 1.25% off).
inline constexpr double kShapeTolerance = 0.015;

// The border band on each side of the picture, as a share of the picture's
// width (left and right) and height (top and bottom): wide enough to see
// the border colour at any window size, as on a monitor.
inline constexpr double kBorderBandShare = 1.0 / 24.0;

// How a picture is shown: scaled by whole numbers to `prescaled` (pixels
// repeated), then, unless `wholeNumber`, smoothly to the size of `shown`, so
// that only the seams between source pixels are blended.
struct Layout {
  Rect shown;
  Size prescaled;
  bool wholeNumber = false;
  bool operator==(const Layout&) const = default;
};

// The largest 4:3 rectangle centred in `area`.
Rect fitFourThree(Size area);

// The band around a picture shown at `shown`: its width left and right, its
// height above and below.
Size borderBand(Size shown);

// The largest 4:3 space in `area` with a border band around it: where the
// picture may go.
Rect pictureSpace(Size area);

// The largest whole-number scaling of `picture` that is 4:3 within the
// tolerance and fits in `area`; {0, 0} when none does.
Factors largestFourThreeFactors(Size area, Size picture);

// How to show `picture` in a drawable area of `drawable` pixels, inside its
// border band: whole-number scaling when it fills nearly all the picture
// space, otherwise the whole picture space, sharp.
Layout layoutPicture(Size drawable, Size picture);

// The smallest whole-number scaling of `picture` that is 4:3 within the
// tolerance: the shape of a screenshot (320x200 graphics: 5x6, 1600x1200).
Factors screenshotFactors(Size picture);

// A window size for a desktop whose usable area is `usable`: 4:3, a size
// that suits the pictures, well inside the desktop.
Size defaultWindowSize(Size usable);

}  // namespace window
