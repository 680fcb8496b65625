// Drawing without a window: a software renderer on a plain surface of the
// window's size, the game's font with its own FreeType library, and the
// pixels read back.
#pragma once

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sdl/true_type_font.h"
#include "kit/text.h"
#include "sdl_test_support.h"

namespace sdltest {

inline std::vector<std::uint32_t> PixelsOf(SDL_Surface* surface) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return pixels;
}

// A line far longer than the window.
inline kit::Text Repeated(const kit::Text& part, int times) {
  kit::Text text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

class GameFont {
 public:
  explicit GameFont(bool smooth = true) {
    if (FT_Init_FreeType(&library_) != 0) return;
    font = kit::sdl::TrueTypeFont::Load(library_, "\\fonts\\Arial.ttf", 18, smooth);
  }
  // The same face for a target factor times the game's size.
  std::unique_ptr<kit::sdl::TrueTypeFont> AtScale(int factor) const {
    return font ? font->AtScale(library_, factor) : nullptr;
  }
  ~GameFont() {
    font.reset();
    if (library_) FT_Done_FreeType(library_);
  }
  GameFont(const GameFont&) = delete;
  GameFont& operator=(const GameFont&) = delete;

  std::unique_ptr<kit::sdl::TrueTypeFont> font;

 private:
  FT_Library library_ = nullptr;
};

struct Target {
  explicit Target(Uint32 format = SDL_PIXELFORMAT_RGB888)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)) {
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  SDL_Surface* surface;
  SDL_Renderer* renderer = nullptr;
};

}  // namespace sdltest
