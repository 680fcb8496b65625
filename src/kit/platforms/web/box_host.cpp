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
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

class CanvasBoxHost final : public BoxHost {
 public:
  CanvasBoxHost(SDL_Window* owner, std::string caption, int width, int height)
      : owner_(owner), caption_(std::move(caption)), width_(width), height_(height) {}
  ~CanvasBoxHost() override {
    SevenDownShowTexts("[]", 1, -1);
    SDL_Surface* canvas = SDL_GetWindowSurface(owner_);
    if (!canvas || !frame_) return;
    SDL_BlitSurface(frame_.get(), nullptr, canvas, nullptr);
    SDL_UpdateWindowSurface(owner_);
  }
  SDL_Window* Window() const override { return owner_; }
  SDL_Surface* Surface() const override { return box_.get(); }
  SDL_Point Origin() const override { return origin_; }
  void Show() override {}
  void ShowTexts(const std::string& texts, int focus) override { SevenDownShowTexts(texts.c_str(), 1, focus); }
  void Present() override {
    SDL_Surface* canvas = SDL_GetWindowSurface(owner_);
    if (!canvas) return;
    SDL_BlitSurface(frame_.get(), nullptr, canvas, nullptr);
    // A frame a game pixel thick where the desktop's window manager draws one.
    SDL_Rect frame{origin_.x - scale_, origin_.y - scale_, box_->w + 2 * scale_, box_->h + 2 * scale_};
    SDL_FillRect(canvas, &frame, SDL_MapRGB(canvas->format, 0, 0, 0));
    SDL_Rect at{origin_.x, origin_.y, box_->w, box_->h};
    SDL_BlitSurface(box_.get(), nullptr, canvas, &at);
    SDL_UpdateWindowSurface(owner_);
    // The caption bar, drawn by the browser over what SDL has just put there.
    SevenDownDrawCaption(origin_.x, origin_.y, box_->w, scale_, caption_.c_str());
  }
  // Laid over the canvas as it is now: at a new scale, it holds the game's
  // frame at that scale by then.
  bool Rescale(int scale) override {
    SDL_Surface* canvas = SDL_GetWindowSurface(owner_);
    if (!canvas) return false;
    OwnedSurface frame(SDL_DuplicateSurface(canvas));
    OwnedSurface box(SDL_CreateRGBSurfaceWithFormat(0, width_ * scale, height_ * scale, 32, canvas->format->format));
    if (!frame || !box) return false;
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(box.get(), SDL_BLENDMODE_NONE);
    origin_ = BoxOrigin({0, 0, canvas->w, canvas->h}, box->w, box->h);
    frame_ = std::move(frame);
    box_ = std::move(box);
    scale_ = scale;
    return true;
  }

 private:
  SDL_Window* owner_;
  std::string caption_;
  int width_;  // in the game's pixels
  int height_;
  int scale_ = 1;
  OwnedSurface frame_;  // the game's, behind the box
  OwnedSurface box_;
  SDL_Point origin_{};
};

}  // namespace

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int width, int height, int scale) {
  if (!owner) {
    SDL_SetError("a box needs the game's canvas");
    return nullptr;
  }
  auto host = std::make_unique<CanvasBoxHost>(owner, caption, width, height);
  if (!host->Rescale(scale)) return nullptr;
  return host;
}

}  // namespace kit::sdl
