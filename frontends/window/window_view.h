// What the window shows: the renderer's picture in the 4:3 space, scaled
// sharp, the rest of the window in the border colour. Two ways to get it
// there: the window's own pixels, drawn on the CPU and sent to the display
// only where they changed (SurfaceView), or a texture that the graphics
// card scales (RendererView).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frontends/window/sdl_handles.h"
#include "frontends/window/window_geometry.h"
#include "render/renderer.h"

namespace window {

class WindowView {
 public:
  virtual ~WindowView() = default;

  // Shows `picture` with `borderRgb` (0xRRGGBB) around it.
  virtual void present(render::Picture picture, std::uint32_t borderRgb) = 0;
  // Fills the window with black, before there is a picture.
  virtual void presentBlank() = 0;
  // The window lost its picture (exposed, resized, a reset device): the
  // next present draws all of it.
  virtual void invalidate() = 0;
  // How the view draws, for traces ("surface", "renderer opengl").
  virtual std::string name() const = 0;
};

// The window's own pixels, updated where the picture changed. Empty when
// the video driver has no such pixels to offer (no native framebuffer, or
// not 32-bit colour).
std::unique_ptr<WindowView> openSurfaceView(SDL_Window* window);

// A texture scaled by SDL's renderer. Throws console::ConsoleError when the
// window cannot draw at all.
std::unique_ptr<WindowView> openRendererView(SDL_Window* window);

// The view for `window`: `choice` is "surface", "renderer" or empty for the
// surface where the driver offers one, else the renderer.
std::unique_ptr<WindowView> openWindowView(SDL_Window* window, const std::string& choice);

}  // namespace window
