/*
 * Draws a rendered picture into the window through an SDL renderer, scaled to the layout with the
 * border colour around it. Each present uploads the pixels to a texture, scales it directly or by
 * way of a larger one, and shows the result. Both textures are kept between frames and made again
 * when their size changes or forgetTextures has dropped them.
 */
#include "frontends/window/window_view.h"

#include <string>

#include "console/errors.h"

namespace window {
namespace {

// Takes the colour as 0xRRGGBB; each cast keeps the low 8 bits. 0x123456 gives red 0x12, green
// 0x34 and blue 0x56.
void setDrawColour(SDL_Renderer* renderer, std::uint32_t rgb) {
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), SDL_ALPHA_OPAQUE);
}

SDL_Rect toSdl(Rect rect) { return SDL_Rect{rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

WindowView::WindowView(SDL_Window* window) {
  // No vsync: a present never holds up the program or its keys, and frames
  // are few (only when something changed, at most 60 a second).
  renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  // The software renderer is the fallback, and only when that fails too is the window given up.
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw pc::ConsoleError(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  // What the renderer can do is asked of it, since the fallback was not requested with target
  // textures. prescaledTexture relies on these answers.
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    targetsWork_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    largestTexture_ = Size{info.max_texture_width, info.max_texture_height};
    rendererName_ = info.name ? info.name : "";
  }
}

// In the renderer's pixels, which on a high-density display can be more than the window's own
// size.
Size WindowView::drawableSize() const {
  Size size;
  SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height);
  return size;
}

void WindowView::forgetTextures() {
  picture_.reset();
  prescaled_.reset();
  pictureSize_ = prescaledSize_ = Size{};
}

// Nearest scaling keeps the picture's pixels sharp when enlarged. The size is recorded after the
// texture exists, and a failure throws because nothing can be shown without it.
SDL_Texture* WindowView::pictureTexture(Size size) {
  if (!picture_ || pictureSize_ != size) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                     size.height));
    if (!picture_) throw pc::ConsoleError(std::string("cannot make the picture's texture: ") + SDL_GetError());
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    pictureSize_ = size;
  }
  return picture_.get();
}

// Null is not an error here: present then scales the picture in one step. A largest size of 0 is
// taken as no known limit.
SDL_Texture* WindowView::prescaledTexture(Size size) {
  const bool tooLarge = (largestTexture_.width > 0 && size.width > largestTexture_.width) ||
                        (largestTexture_.height > 0 && size.height > largestTexture_.height);
  if (!targetsWork_ || tooLarge) return nullptr;
  if (!prescaled_ || prescaledSize_ != size) {
    prescaled_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, size.width, size.height));
    if (!prescaled_) return nullptr;
    SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
    prescaledSize_ = size;
  }
  return prescaled_.get();
}

void WindowView::present(const render::Picture& picture, std::uint32_t borderRgb) {
  SDL_Renderer* renderer = renderer_.get();
  const Size pictureSize{picture.width, picture.height};
  SDL_Texture* texture = pictureTexture(pictureSize);
  // 0xRRGGBB in a 32-bit word is the layout of SDL_PIXELFORMAT_RGB888.
  SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * static_cast<int>(sizeof(std::uint32_t)));

  const Layout layout = layoutPicture(drawableSize(), pictureSize);
  const SDL_Rect shown = toSdl(layout.shown);
  // A scale that is not a whole number would make some pixels wider than others. The picture is
  // therefore first enlarged sharply into this texture, then fitted to its place with linear
  // smoothing.
  SDL_Texture* prescaled = layout.wholeNumber ? nullptr : prescaledTexture(layout.prescaled);
  if (prescaled) {
    SDL_SetRenderTarget(renderer, prescaled);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    // Drawing must go back to the window before the clear, or the border and the final copy would
    // land in the texture.
    SDL_SetRenderTarget(renderer, nullptr);
  }
  setDrawColour(renderer, borderRgb);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, prescaled ? prescaled : texture, nullptr, &shown);
  SDL_RenderPresent(renderer);
}

// Fills the window with black, so it has defined contents before the first picture comes.
void WindowView::presentBlank() {
  setDrawColour(renderer_.get(), 0);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

}  // namespace window
