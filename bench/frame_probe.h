// What frame_probe.so, preloaded into the game, records in its shared file:
// when each frame sampled the clock (the game does so once a frame, at its
// start), and what was presented. Nothing in the game knows of it.
#pragma once

#include <cstdint>

namespace bench {

inline constexpr std::uint64_t probeMagic = 0x37446f776e50726full;  // "7DownPro"
inline constexpr std::size_t probeCapacity = 1 << 16;               // frames, about 17 minutes

struct ProbeRecord {
  std::uint64_t magic;
  std::uint64_t frames;                       // clock samples so far (at most probeCapacity are kept)
  std::uint64_t presents;                     // calls that put pixels on screen
  std::uint64_t presentedPixels;              // their area
  std::uint64_t allocations;                  // malloc, calloc, realloc to a new block and their kin, all threads
  std::uint64_t frameStartNs[probeCapacity];  // CLOCK_MONOTONIC
};

}  // namespace bench
