// A kit with its window open under the dummy video driver, frames read back,
// and SDL events injected the way the window system would send them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/sdl/sdl_kit.h"

namespace sdltest {

inline constexpr int width = 720;
inline constexpr int height = 340;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t black = 0x000000;

using Pixels = std::set<std::pair<int, int>>;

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
    kit.SetBlend(3);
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

  void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(kit.Window());
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(event);
  }

  void PushText(const std::string& utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(kit.Window());
    std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
    Push(event);
  }

  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(kit.Window());
    event.window.event = static_cast<Uint8>(what);
    Push(event);
  }

  void PushButton(Uint8 button, int x, int y, int clicks = 1) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(kit.Window());
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }

  void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(kit.Window());
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
  }

  kit::sdl::SdlKit kit;
};

}  // namespace sdltest
