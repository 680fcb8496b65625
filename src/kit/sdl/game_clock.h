// The game's millisecond clock. A busy test machine can take longer to type a
// whole game than the game's minute; SEVENDOWN_CLOCK_SLOWDOWN lets such a
// test run the game's clock, and only the clock, slower than the real one.
// The frames keep their real pace, so keys typed at a player's speed still
// land one to a frame.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

namespace kit::sdl {

inline constexpr int slowestClock = 100;

// SEVENDOWN_CLOCK_SLOWDOWN's value (or null): a whole number from 1 to
// slowestClock; anything else is 1, the real clock.
inline int ClockSlowdown(const char* asked) {
  if (!asked) return 1;
  const std::string_view text(asked);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > slowestClock) return 1;
  return value;
}

// The monotonic clock's nanoseconds as the game's milliseconds, 32 bits wide
// and wrapping as its clock arithmetic expects.
inline std::int32_t GameClockMs(std::uint64_t monotonicNs, int slowdown) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(monotonicNs / 1000000u / static_cast<std::uint64_t>(slowdown)));
}

}  // namespace kit::sdl
