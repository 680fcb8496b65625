// The millisecond clock, and what start-up draws from it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "kit/sdl/game_clock.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/text.h"
#include "shell/main_loop.h"

namespace {

std::uint64_t SystemMs64() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}
std::uint32_t SystemMs() { return static_cast<std::uint32_t>(SystemMs64()); }

// The system's tick since boot, in 32 bits, wrapping: not a count from the
// program's own start, which is a few milliseconds at start-up.
TEST(Clock, IsTheSystemsMillisecondTickFromTheStart) {
  const std::uint32_t before = SystemMs();
  kit::sdl::SdlKit kit;
  const auto clock = static_cast<std::uint32_t>(kit.ClockMs());
  const std::uint32_t after = SystemMs();
  EXPECT_LE(clock - before, after - before) << "clock " << clock << ", system " << before << "-" << after;
}

TEST(Clock, RunsSlowerOnlyByAWholeSlowdownAsked) {
  const struct {
    const char* asked;
    int slowdown;
  } cases[] = {
      {nullptr, 1}, {"", 1},   {"1", 1},  {"4", 4},  {"100", 100}, {"101", 1}, {"0", 1},  {"-4", 1},
      {"0.5", 1},   {"4 ", 1}, {" 4", 1}, {"4x", 1}, {"+4", 1},    {"x", 1},   {"04", 4}, {"99999999999", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kit::sdl::ClockSlowdown(c.asked), c.slowdown) << (c.asked ? c.asked : "(unset)");
  // Wrapping in 32 bits as the real clock does, a quarter as fast.
  EXPECT_EQ(kit::sdl::GameClockMs(std::uint64_t{0x1'0000'0001} * 1000000u * 4u, 4), 1);
  EXPECT_EQ(kit::sdl::GameClockMs(3999999, 4), 0);
  EXPECT_EQ(kit::sdl::GameClockMs(4000000, 4), 1);
}

TEST(Clock, TheKitTakesTheSlowdownFromItsEnvironment) {
  ASSERT_EQ(setenv("SEVENDOWN_CLOCK_SLOWDOWN", "4", 1), 0);
  kit::sdl::SdlKit kit;
  unsetenv("SEVENDOWN_CLOCK_SLOWDOWN");
  const auto before = static_cast<std::uint32_t>(SystemMs64() / 4u);
  const auto clock = static_cast<std::uint32_t>(kit.ClockMs());
  const auto after = static_cast<std::uint32_t>((SystemMs64() + 3u) / 4u);
  EXPECT_LE(clock - before, after - before)
      << "clock " << clock << ", a quarter of the system's " << before << "-" << after;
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
