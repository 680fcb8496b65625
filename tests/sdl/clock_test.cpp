// The millisecond clock, and what start-up draws from it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "kit/sdl/sdl_kit.h"
#include "kit/text.h"
#include "shell/main_loop.h"

namespace {

std::uint32_t SystemMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
}

// The system's tick since boot, in 32 bits, wrapping: not a count from the
// program's own start, which is a few milliseconds at start-up.
TEST(Clock, IsTheSystemsMillisecondTickFromTheStart) {
  const std::uint32_t before = SystemMs();
  kit::sdl::SdlKit kit;
  const auto clock = static_cast<std::uint32_t>(kit.ClockMs());
  const std::uint32_t after = SystemMs();
  EXPECT_LE(clock - before, after - before) << "clock " << clock << ", system " << before << "-" << after;
}

// Each start-up seeds from the clock, so every run gets its own arrow string
// and its own default score table.
TEST(Clock, EachStartUpDrawsItsOwnArrowsAndDefaultTable) {
  const auto home = std::filesystem::current_path();
  const auto scratch = std::filesystem::temp_directory_path() / ("7down-clock-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);  // no H.score here: the table is made anew
  std::set<kit::Text> arrows;
  std::set<std::vector<int32_t>> tables;
  constexpr int runs = 6;
  for (int run = 0; run < runs; ++run) {
    kit::sdl::SdlKit kit;
    game::Game game(kit);
    game::StartUp(game);
    ASSERT_EQ(game.arrowString.size(), 15u);
    arrows.insert(game.arrowString);
    std::vector<int32_t> levels;
    for (const auto& row : game.scoreList) levels.push_back(row.level);
    tables.insert(levels);
    SDL_Delay(3);
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(arrows.size(), static_cast<std::size_t>(runs));
  EXPECT_EQ(tables.size(), static_cast<std::size_t>(runs));
}

}  // namespace
