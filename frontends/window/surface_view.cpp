// The picture drawn into the window's own pixels on the CPU and sent to the
// display only where it changed: on X11 that is a shared-memory put of the
// changed rectangles. A blink or a typed key then moves a few thousand
// pixels instead of the whole window through a (possibly software) 3-D
// pipeline.
#include <optional>
#include <vector>

#include "console/errors.h"
#include "frontends/window/picture_scaler.h"
#include "frontends/window/window_view.h"

namespace window {
namespace {

// Source rows compared as one band: a text row of the 8x16 and 8x8 fonts.
int bandHeightFor(const render::Picture& picture) { return picture.height >= 400 ? 16 : 8; }

SDL_Rect toSdl(Rect rect, int dx, int dy) { return SDL_Rect{rect.x + dx, rect.y + dy, rect.width, rect.height}; }

class SurfaceView final : public WindowView {
 public:
  SurfaceView(SDL_Window* window, std::uint32_t opaqueBits) : window_(window), opaqueBits_(opaqueBits) {}

  void present(render::Picture picture, std::uint32_t borderRgb) override;
  void presentBlank() override;
  void invalidate() override { stale_ = true; }
  std::string name() const override { return "surface"; }

 private:
  SDL_Surface* surface();
  void fill(SDL_Surface* surface, std::uint32_t rgb);

  SDL_Window* window_;
  std::uint32_t opaqueBits_;
  bool stale_ = true;      // the window's pixels are not those below
  render::Picture shown_;  // the picture in the window now
  std::uint32_t shownBorder_ = 0;
  Size surfaceSize_;
  Layout layout_;
  std::optional<PictureScaler> scaler_;
  std::vector<SDL_Rect> changed_;
};

SDL_Surface* SurfaceView::surface() {
  // A resized window has new pixels; SDL makes them on this call.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw console::ConsoleError(std::string("cannot draw in the window: ") + SDL_GetError());
  const Size size{surface->w, surface->h};
  if (size != surfaceSize_) {
    surfaceSize_ = size;
    stale_ = true;
  }
  return surface;
}

void SurfaceView::fill(SDL_Surface* surface, std::uint32_t rgb) { SDL_FillRect(surface, nullptr, rgb | opaqueBits_); }

void SurfaceView::present(render::Picture picture, std::uint32_t borderRgb) {
  SDL_Surface* target = surface();
  const Size pictureSize{picture.width, picture.height};
  const Layout layout = layoutPicture(surfaceSize_, pictureSize);
  const bool whole = stale_ || layout != layout_ || borderRgb != shownBorder_ || picture.width != shown_.width ||
                     picture.height != shown_.height;
  if (whole) {
    layout_ = layout;
    scaler_.emplace(pictureSize, layout, opaqueBits_);
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const int stride = target->pitch / static_cast<int>(sizeof(std::uint32_t));
  auto* origin = static_cast<std::uint32_t*>(target->pixels) + static_cast<std::ptrdiff_t>(layout.shown.y) * stride +
                 layout.shown.x;
  changed_.clear();
  if (whole) {
    fill(target, borderRgb);
    scaler_->scale(picture, Rect{0, 0, picture.width, picture.height}, origin, stride);
  } else {
    for (const Rect& region : changedRegions(shown_, picture, bandHeightFor(picture))) {
      const Rect written = scaler_->scale(picture, region, origin, stride);
      if (written.width > 0 && written.height > 0) changed_.push_back(toSdl(written, layout.shown.x, layout.shown.y));
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changed_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
  }
  shown_ = std::move(picture);
  shownBorder_ = borderRgb;
  stale_ = false;
}

void SurfaceView::presentBlank() {
  SDL_Surface* target = surface();
  fill(target, 0);
  SDL_UpdateWindowSurface(window_);
  // A picture after this one is drawn whole.
  stale_ = true;
}

}  // namespace

std::unique_ptr<WindowView> openSurfaceView(SDL_Window* window) {
  // SDL would otherwise hand out a texture behind the window's pixels and
  // send all of it through the renderer on every update.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return nullptr;
  // 0xRRGGBB is these formats' layout; an alpha channel is made opaque.
  switch (surface->format->format) {
    case SDL_PIXELFORMAT_RGB888: return std::make_unique<SurfaceView>(window, 0);
    case SDL_PIXELFORMAT_ARGB8888: return std::make_unique<SurfaceView>(window, 0xFF000000u);
    default: return nullptr;
  }
}

std::unique_ptr<WindowView> openWindowView(SDL_Window* window, const std::string& choice) {
  if (choice != "renderer") {
    if (auto view = openSurfaceView(window)) return view;
    if (choice == "surface")
      throw console::ConsoleError(std::string("cannot draw in the window's own pixels: ") + SDL_GetError());
  }
  return openRendererView(window);
}

}  // namespace window
