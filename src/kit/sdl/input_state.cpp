/*
 * Turns SDL events into counts and a queue that the game empties by polling. Take adds presses,
 * typed UTF-16 units and the pointer's place; each TakeKeyHits, TakeMouseHits or TakeTyped call
 * removes what it returns, so nothing is reported twice. The Forget methods discard what is
 * pending but leave the pointer where it was.
 */
#include "kit/sdl/input_state.h"

#include <utility>

#include "kit/sdl/key_map.h"
#include "kit/sdl/window_scale.h"
#include "kit/text.h"

namespace kit::sdl {
namespace {

// Once this many codes wait unread, newer ones are dropped and the older kept.
constexpr std::size_t typedLimit = 256;

// The game's numbering: 1 left, 2 right, 3 middle.
int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    // 0 marks a button the game has no number for; Take then counts no hit, though the pointer
    // still moves.
    default: return 0;
  }
}

}  // namespace

void InputState::Take(const SDL_Event& event, int scale, int unitPixels) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const int virtualKey = VirtualKeyOf(key, event.key.keysym.mod);
      // Auto-repeat adds no hit: a key held down counts once until it is pressed again.
      if (virtualKey != 0 && event.key.repeat == 0) ++keyHits_[static_cast<std::size_t>(virtualKey)];
      // These keys send no text; their codes repeat with the key.
      const int code = ControlCodeOf(key);
      if (code != 0 && typed_.size() < typedLimit) typed_.push_back(static_cast<char16_t>(code));
      break;
    }
    case SDL_TEXTINPUT:
      for (char16_t unit : FromUtf8(event.text.text)) {
        if (typed_.size() < typedLimit) typed_.push_back(unit);
      }
      break;
    case SDL_MOUSEMOTION:
      // Device pixels first: x = 150 with unitPixels 2 goes in as 300.
      mouseX_ = GameCoordinate(event.motion.x * unitPixels, scale);
      mouseY_ = GameCoordinate(event.motion.y * unitPixels, scale);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouseX_ = GameCoordinate(event.button.x * unitPixels, scale);
      mouseY_ = GameCoordinate(event.button.y * unitPixels, scale);
      // Each press counts, whatever click count SDL reports with it.
      if (const int button = ButtonOf(event.button.button)) ++mouseHits_[static_cast<std::size_t>(button)];
      break;
    default: break;
  }
}

void InputState::ForgetKeys() {
  keyHits_.fill(0);
  typed_.clear();
}

void InputState::ForgetButtons() { mouseHits_.fill(0); }

int InputState::TakeKeyHits(int virtualKey) {
  if (virtualKey < 0 || static_cast<std::size_t>(virtualKey) >= keyHits_.size()) return 0;
  // Reading resets: three presses since the last call give 3, then 0.
  return std::exchange(keyHits_[static_cast<std::size_t>(virtualKey)], 0);
}

int InputState::TakeMouseHits(int button) {
  if (button < 1 || static_cast<std::size_t>(button) >= mouseHits_.size()) return 0;
  return std::exchange(mouseHits_[static_cast<std::size_t>(button)], 0);
}

int InputState::TakeTyped() {
  if (typed_.empty()) return 0;
  const char16_t code = typed_.front();
  typed_.pop_front();
  return code;
}

}  // namespace kit::sdl
