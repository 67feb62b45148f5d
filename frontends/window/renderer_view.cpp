// The picture as a texture that SDL's renderer scales: the whole-number part
// of the scaling is done here, pixels repeated, and the renderer's smooth
// scaling then only blends the seams between them. Every frame uploads and
// draws the whole picture, which costs little on a graphics card and a lot
// on a software rasteriser.
#include "console/errors.h"
#include "frontends/window/window_view.h"

namespace window {
namespace {

void setDrawColour(SDL_Renderer* renderer, std::uint32_t rgb) {
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                         SDL_ALPHA_OPAQUE);
}

SDL_Rect toSdl(Rect rect) { return SDL_Rect{rect.x, rect.y, rect.width, rect.height}; }

bool fitsIn(Size size, Size largest) {
  return (largest.width <= 0 || size.width <= largest.width) && (largest.height <= 0 || size.height <= largest.height);
}

class RendererView final : public WindowView {
 public:
  explicit RendererView(SDL_Window* window);

  void present(render::Picture picture, std::uint32_t borderRgb) override;
  void presentBlank() override;
  void invalidate() override;
  std::string name() const override { return "renderer " + rendererName_; }

 private:
  Size drawableSize() const;
  SDL_Texture* texture(Size size, bool wholeNumber);

  RendererPtr renderer_;
  TexturePtr texture_;
  Size textureSize_;
  Size largestTexture_;
  std::string rendererName_;
};

RendererView::RendererView(SDL_Window* window) {
  // No vsync: a present never holds up the program or its keys, and frames
  // are few (only when something changed, at most 60 a second).
  renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw console::ConsoleError(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    largestTexture_ = Size{info.max_texture_width, info.max_texture_height};
    rendererName_ = info.name ? info.name : "";
  }
}

Size RendererView::drawableSize() const {
  Size size;
  SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height);
  return size;
}

void RendererView::invalidate() {
  // The renderer draws the whole window every frame; only a reset device
  // takes the texture with it.
  texture_.reset();
  textureSize_ = Size{};
}

SDL_Texture* RendererView::texture(Size size, bool wholeNumber) {
  if (!texture_ || textureSize_ != size) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                     size.height));
    if (!texture_) throw console::ConsoleError(std::string("cannot make the picture's texture: ") + SDL_GetError());
    textureSize_ = size;
  }
  SDL_SetTextureScaleMode(texture_.get(), wholeNumber ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return texture_.get();
}

void RendererView::present(render::Picture picture, std::uint32_t borderRgb) {
  SDL_Renderer* renderer = renderer_.get();
  Layout layout = layoutPicture(drawableSize(), Size{picture.width, picture.height});
  if (!fitsIn(layout.prescaled, largestTexture_)) layout.prescaled = Size{picture.width, picture.height};
  const int factorX = layout.prescaled.width / picture.width;
  const int factorY = layout.prescaled.height / picture.height;
  if (factorX != 1 || factorY != 1) picture = render::scale(picture, factorX, factorY);
  SDL_Texture* shown = texture(layout.prescaled, layout.wholeNumber);
  // 0xRRGGBB in a 32-bit word is the layout of SDL_PIXELFORMAT_RGB888.
  SDL_UpdateTexture(shown, nullptr, picture.pixels.data(), picture.width * static_cast<int>(sizeof(std::uint32_t)));
  const SDL_Rect where = toSdl(layout.shown);
  setDrawColour(renderer, borderRgb);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &where);
  SDL_RenderPresent(renderer);
}

void RendererView::presentBlank() {
  setDrawColour(renderer_.get(), 0);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

}  // namespace

std::unique_ptr<WindowView> openRendererView(SDL_Window* window) { return std::make_unique<RendererView>(window); }

}  // namespace window
