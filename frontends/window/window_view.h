// What the window shows: the renderer's picture in the 4:3 space, scaled
// sharp, the rest of the window in the border colour.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "frontends/window/sdl_handles.h"
#include "frontends/window/window_geometry.h"
#include "render/renderer.h"

namespace window {

class WindowView {
 public:
  explicit WindowView(SDL_Window* window);  // throws pc::ConsoleError

  // Shows `picture` with `borderRgb` (0xRRGGBB) around it.
  void present(const render::Picture& picture, std::uint32_t borderRgb);
  // Fills the window with black, before there is a picture.
  void presentBlank();
  // The renderer lost its textures (a reset device); they are made anew.
  void forgetTextures();

  Size drawableSize() const;
  std::string rendererName() const { return rendererName_; }

 private:
  SDL_Texture* texture(Size size, bool wholeNumber);

  RendererPtr renderer_;
  TexturePtr texture_;
  Size textureSize_;
  Size largestTexture_;
  std::string rendererName_;
};

}  // namespace window
