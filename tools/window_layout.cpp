// Where the window puts the console's picture, for the checks that look at
// a live window: the rectangle the picture is shown in, from the window's
// own layout code.
//   window_layout WINDOWxHEIGHT PICTURExHEIGHT   prints WIDTHxHEIGHT+X+Y
#include <cstdio>

#include "frontends/window/window_geometry.h"

namespace {

bool readSize(const char* text, window::Size& size) {
  char rest = 0;
  return std::sscanf(text, "%dx%d%c", &size.width, &size.height, &rest) == 2 && size.width > 0 && size.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  window::Size drawable;
  window::Size picture;
  if (argc != 3 || !readSize(argv[1], drawable) || !readSize(argv[2], picture)) {
    std::fprintf(stderr, "usage: window_layout WINDOWxHEIGHT PICTURExHEIGHT\n");
    return 2;
  }
  const window::Rect shown = window::layoutPicture(drawable, picture).shown;
  std::printf("%dx%d+%d+%d\n", shown.width, shown.height, shown.x, shown.y);
  return 0;
}
