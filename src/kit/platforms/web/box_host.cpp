// A box on the page's one canvas: drawn into pixels of its own and laid
// over the game's last frame, which is put back when the box goes. A
// second SDL window would take the canvas over and leave it 0 × 0.
#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The game's frame behind the box and the box's own pixels, for a box over
// the canvas as it is now.
struct Layer {
  Surface frame;
  Surface box;
  SDL_Point origin{};
};

bool LayOver(SDL_Window* owner, int width, int height, Layer& layer) {
  SDL_Surface* canvas = SDL_GetWindowSurface(owner);
  if (!canvas) return false;
  Surface frame(SDL_DuplicateSurface(canvas));
  Surface box(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, canvas->format->format));
  if (!frame || !box) return false;
  SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
  SDL_SetSurfaceBlendMode(box.get(), SDL_BLENDMODE_NONE);
  layer = {std::move(frame), std::move(box), BoxOrigin({0, 0, canvas->w, canvas->h}, width, height)};
  return true;
}

class CanvasBoxHost final : public BoxHost {
 public:
  CanvasBoxHost(SDL_Window* owner, std::string caption, int width, int height, int scale, Layer layer)
      : owner_(owner),
        caption_(std::move(caption)),
        width_(width),
        height_(height),
        scale_(scale),
        layer_(std::move(layer)) {}
  ~CanvasBoxHost() override {
    if (SDL_Surface* canvas = SDL_GetWindowSurface(owner_)) {
      SDL_BlitSurface(layer_.frame.get(), nullptr, canvas, nullptr);
      SDL_UpdateWindowSurface(owner_);
    }
  }
  SDL_Window* Window() const override { return owner_; }
  SDL_Surface* Surface() const override { return layer_.box.get(); }
  SDL_Point Origin() const override { return layer_.origin; }
  void Show() override {}
  void Present() override {
    SDL_Surface* canvas = SDL_GetWindowSurface(owner_);
    if (!canvas) return;
    SDL_BlitSurface(layer_.frame.get(), nullptr, canvas, nullptr);
    // A frame a game pixel thick where the desktop's window manager draws one.
    const SDL_Surface* box = layer_.box.get();
    const SDL_Point origin = layer_.origin;
    SDL_Rect frame{origin.x - scale_, origin.y - scale_, box->w + 2 * scale_, box->h + 2 * scale_};
    SDL_FillRect(canvas, &frame, SDL_MapRGB(canvas->format, 0, 0, 0));
    SDL_Rect at{origin.x, origin.y, box->w, box->h};
    SDL_BlitSurface(layer_.box.get(), nullptr, canvas, &at);
    SDL_UpdateWindowSurface(owner_);
    // The caption bar, drawn by the browser over what SDL has just put there.
    SevenDownDrawCaption(origin.x, origin.y, box->w, scale_, caption_.c_str());
  }
  // The canvas holds the game's frame at the new scale by now: the box is
  // laid over that.
  bool Rescale(int scale) override {
    Layer layer;
    if (!LayOver(owner_, width_ * scale, height_ * scale, layer)) return false;
    layer_ = std::move(layer);
    scale_ = scale;
    return true;
  }

 private:
  SDL_Window* owner_;
  std::string caption_;
  int width_;  // in the game's pixels
  int height_;
  int scale_;
  Layer layer_;
};

}  // namespace

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int width, int height, int scale) {
  if (!owner) {
    SDL_SetError("a box needs the game's canvas");
    return nullptr;
  }
  Layer layer;
  if (!LayOver(owner, width * scale, height * scale, layer)) return nullptr;
  return std::make_unique<CanvasBoxHost>(owner, caption, width, height, scale, std::move(layer));
}

}  // namespace kit::sdl
