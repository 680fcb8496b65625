// A kit with its window open under the dummy video driver, frames and boxes
// read back, and SDL events injected the way the window system would send
// them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/sdl/box_window.h"
#include "kit/sdl/sdl_kit.h"
#include "sdl_events.h"

namespace sdltest {

inline constexpr int width = 720;
inline constexpr int height = 340;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t black = 0x000000;

using Pixels = std::set<std::pair<int, int>>;

// Onto SDL's queue, stamped as SDL stamps its own.
inline void Push(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Pressed and released.
inline void StrokeTo(Uint32 window, SDL_Keycode key) {
  Push(sdlevent::Key(window, SDL_KEYDOWN, key));
  Push(sdlevent::Key(window, SDL_KEYUP, key));
}

inline void ClickTo(Uint32 window, SDL_Point at) {
  Push(sdlevent::Button(window, SDL_MOUSEBUTTONDOWN, at));
  Push(sdlevent::Button(window, SDL_MOUSEBUTTONUP, at));
}

// Every (x, y) of a rectangle, both corners included.
inline Pixels Rect(int x0, int y0, int x1, int y1) {
  Pixels pixels;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels.insert({x, y});
  return pixels;
}

struct InkBox {
  int left = width, top = height, right = -1, bottom = -1;  // inclusive
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Empty() const { return right < 0; }
};

// Dark in every channel: ink, or an outline.
inline bool Dark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
}

// What one of the kit's boxes shows, read at one turn of its loop.
struct BoxShot {
  std::string title;
  SDL_Rect frame{};  // position and size of the box's window
  kit::sdl::BoxLayout layout;
  std::vector<std::uint32_t> pixels;

  explicit BoxShot(kit::sdl::BoxWindow& box) : title(SDL_GetWindowTitle(box.Window())), layout(box.Layout()) {
    SDL_GetWindowPosition(box.Window(), &frame.x, &frame.y);
    SDL_GetWindowSize(box.Window(), &frame.w, &frame.h);
    pixels = box.ReadPixels();
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * layout.width + x)]; }
  std::uint32_t At(double unitX, double unitY, const SDL_Rect& in) const {
    return At(in.x + static_cast<int>(unitX * in.w), in.y + static_cast<int>(unitY * in.h));
  }
  // The dark pixels' columns within a band of rows, -1 when none.
  std::pair<int, int> InkColumns(int x0, int y0, int x1, int y1) const {
    std::pair<int, int> columns{-1, -1};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Dark(At(x, y))) {
          if (columns.first < 0 || x < columns.first) columns.first = x;
          columns.second = std::max(columns.second, x);
        }
    return columns;
  }
  // The game's hovered-button look: outlines at 0, 1 and 4 pixels inside.
  bool Highlighted(const SDL_Rect& b) const {
    const int y = b.y + b.h / 2;
    return Dark(At(b.x + 1, y)) && Dark(At(b.x + 4, y)) && Dark(At(b.x + b.w - 1, y)) && Dark(At(b.x + b.w - 4, y));
  }
  bool Plain(const SDL_Rect& b) const {
    const int y = b.y + b.h / 2;
    return !Dark(At(b.x + 1, y)) && !Dark(At(b.x + 4, y)) && !Dark(At(b.x + b.w - 1, y)) && !Dark(At(b.x + b.w - 4, y));
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.SetWindowTitle(u"7Down");
    kit.OpenGraphicsWindow(width, height, 0, 60, 0);
    ASSERT_NE(kit.Window(), nullptr);
  }

  // White paper, black ink, as the game draws.
  void Paper() {
    kit.SetClsColor(255, 255, 255);
    kit.SetColor(0, 0, 0);
    kit.SetBlend(kit::blend::alpha);
    kit.Cls();
  }

  // What the frame drawn so far shows once presented.
  std::vector<std::uint32_t> Frame() {
    kit.Flip(0);
    auto frame = kit.ReadFrame();
    EXPECT_EQ(frame.size(), static_cast<std::size_t>(width * height));
    return frame;
  }

  // The pixels that are not white.
  Pixels Ink() {
    Pixels ink;
    const auto frame = Frame();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (frame[static_cast<std::size_t>(y * width + x)] != white) ink.insert({x, y});
    return ink;
  }

  InkBox BoxOf(const Pixels& ink) {
    InkBox box;
    for (auto [x, y] : ink) {
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
    return box;
  }

  Uint32 MainId() { return SDL_GetWindowID(kit.Window()); }

  // Events for the game's window.
  void PushKey(SDL_Keycode key, bool repeat = false) { Push(sdlevent::Key(MainId(), SDL_KEYDOWN, key, repeat)); }
  void PushText(const char* utf8) { Push(sdlevent::Text(MainId(), utf8)); }
  void PushWindowEvent(SDL_WindowEventID what) { Push(sdlevent::OfWindow(MainId(), what)); }
  void PushButton(Uint8 button, int x, int y, int clicks = 1) {
    Push(sdlevent::Button(MainId(), SDL_MOUSEBUTTONDOWN, {x, y}, button, clicks));
  }
  void PushMotion(int x, int y) { Push(sdlevent::Motion(MainId(), {x, y})); }

  kit::sdl::SdlKit kit;
};

}  // namespace sdltest
