// The window's pixels on Linux. On X11 they are SDL's window surface, which
// SDL puts on the plain X11 framebuffer (the kit turns framebuffer
// acceleration off: a third of the cost per frame).
//
// SDL 2.26's Wayland driver has no such framebuffer: the pixels are memory
// of ours, and what changed of them goes into a streaming texture of SDL's
// renderer (GL), which is then copied whole to the window and presented.
// Only the changed rectangle crosses into the texture; the copy is GL's.
#include <vector>

#include "kit/platforms/linux/window_systems.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

class StreamedPixels final : public WindowPixels {
 public:
  StreamedPixels(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {}
  ~StreamedPixels() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_FreeSurface(surface_);
    SDL_DestroyRenderer(renderer_);
  }
  StreamedPixels(const StreamedPixels&) = delete;
  StreamedPixels& operator=(const StreamedPixels&) = delete;

  SDL_Surface* Surface() override {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
    if (texture_ && width == surface_->w && height == surface_->h) return surface_;
    return Resize(width, height) ? surface_ : nullptr;
  }

  SDL_Renderer* MakeRenderer() override {
    drawing_ = SDL_CreateSoftwareRenderer(surface_);
    return drawing_;
  }

  void Show(const SDL_Rect& area, bool whole) override {
    if (!texture_) return;
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    const SDL_Rect& changed = whole ? all : area;
    const auto* first =
        static_cast<const std::uint8_t*>(surface_->pixels) + changed.y * surface_->pitch + changed.x * 4;
    SDL_UpdateTexture(texture_, &changed, first, surface_->pitch);
    // What the window showed before is not kept behind a present.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  // The same surface at the new size, its pixels and the texture made anew:
  // a software renderer keeps drawing on the surface it was made for.
  bool Resize(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = texture;
    pixels_.assign(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu);
    surface_->pixels = pixels_.data();
    surface_->w = width;
    surface_->h = height;
    surface_->pitch = width * 4;
    SDL_SetClipRect(surface_, nullptr);
    if (drawing_) SDL_RenderSetViewport(drawing_, nullptr);
    return true;
  }

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;  // over pixels_
  std::vector<std::uint32_t> pixels_;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* drawing_ = nullptr;  // what draws on surface_, its owner's
};

std::unique_ptr<WindowPixels> OpenStreamedPixels(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) return nullptr;
  // One pixel for now; Surface() gives it the window's size.
  static std::uint32_t none = 0;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(&none, 1, 1, 32, 4, SDL_PIXELFORMAT_RGB888);
  if (!surface) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  auto pixels = std::make_unique<StreamedPixels>(renderer, surface);
  if (!pixels->Surface()) return nullptr;
  return pixels;
}

}  // namespace

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) {
  return OnWayland() ? OpenStreamedPixels(window) : OpenWindowSurface(window);
}

// On Wayland SDL measures the display in the compositor's units.
bool UsableScreenArea(int display, SDL_Rect& area) {
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) return false;
  const int unit = DevicePixelsPerUnit(RegisteredGameWindow());
  area.w *= unit;
  area.h *= unit;
  return true;
}

}  // namespace kit::sdl
