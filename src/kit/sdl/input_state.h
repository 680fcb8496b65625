// What the player's keys and mouse did since the game last asked: the hits
// the game takes one query at a time, what was typed, where the pointer is.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>

namespace kit::sdl {

class InputState {
 public:
  // A key press, typed text or the mouse, at the window's scale, where one
  // of SDL's units for the window holds unitPixels device pixels each way;
  // any other event is none of this.
  void Take(const SDL_Event& event, int scale, int unitPixels = 1);
  // Keys held or typed for another program are not the game's.
  void ForgetKeys();
  void ForgetButtons();

  // Each since the last call.
  int TakeKeyHits(int virtualKey);
  int TakeMouseHits(int button);
  // The next code typed, 0 when none is left.
  int TakeTyped();
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }

  // Whether the window system is to be asked at this millisecond: once a
  // millisecond is as fresh as a frame can tell.
  bool PumpDue(std::uint64_t nowMs) const { return nowMs != lastPump_; }
  void Pumped(std::uint64_t nowMs) { lastPump_ = nowMs; }

 private:
  std::array<int, 256> keyHits_{};
  std::deque<char16_t> typed_;
  std::array<int, 4> mouseHits_{};  // by the game's button number
  int mouseX_ = 0;
  int mouseY_ = 0;
  std::uint64_t lastPump_ = 0;  // the millisecond (MonotonicNs) of the last look at the X server
};

}  // namespace kit::sdl
