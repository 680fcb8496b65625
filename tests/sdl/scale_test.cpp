// The game at two and three times its pixels (SEVENDOWN_SCALE): the window,
// the frames against the pictures in docs/, the lines' pixels, the text's
// widths and the pointer, all against the game at its own size.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/sdl/sdl_kit.h"
#include "png_file.h"
#include "scores/score_table.h"
#include "sdl_events.h"
#include "sdl_test_support.h"
#include "shell/game.h"
#include "shell/main_loop.h"

namespace sdltest {
namespace {

// SEVENDOWN_SCALE for the kits made while it lives.
class ScaleAsked {
 public:
  explicit ScaleAsked(int scale) { setenv("SEVENDOWN_SCALE", std::to_string(scale).c_str(), 1); }
  ~ScaleAsked() { unsetenv("SEVENDOWN_SCALE"); }
  ScaleAsked(const ScaleAsked&) = delete;
  ScaleAsked& operator=(const ScaleAsked&) = delete;
};

// The game started in a folder of its own holding the score file the
// pictures were made with.
class ScaledGame {
 public:
  explicit ScaledGame(int scale) : asked_(scale) {
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(std::string(SEVENDOWN_TEST_DATA) + "/before_game.H.score", folder_ / "H.score",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(folder_);
    kit = std::make_unique<kit::sdl::SdlKit>();
    game = std::make_unique<game::Game>(*kit);
    timer = game::StartUp(*game);
  }
  ~ScaledGame() {
    timer.reset();
    game.reset();
    kit.reset();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(folder_);
  }

  Uint32 Id() const { return SDL_GetWindowID(kit->Window()); }
  void MoveTo(int deviceX, int deviceY) { kit->HandleEvent(sdlevent::Motion(Id(), {deviceX, deviceY})); }
  Picture Frame() {
    game::RunFrame(*game);
    int width = 0, height = 0;
    SDL_GetWindowSize(kit->Window(), &width, &height);
    return {width, height, kit->ReadFrame()};
  }

  std::unique_ptr<kit::sdl::SdlKit> kit;
  std::unique_ptr<game::Game> game;
  std::unique_ptr<kit::Timer> timer;

 private:
  ScaleAsked asked_;
  std::filesystem::path home_ = std::filesystem::current_path();
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("7down-scale-" + std::to_string(getpid()));
};

// How many pixels differ, and the first of them.
std::string Difference(const Picture& expected, const Picture& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  std::size_t differ = 0;
  std::string first;
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    if (expected.pixels[i] == actual.pixels[i]) continue;
    if (differ++ == 0)
      first = " (first at " + std::to_string(i % expected.width) + "," + std::to_string(i / expected.width) + ")";
  }
  return differ == 0 ? "" : std::to_string(differ) + " pixels differ" + first;
}

struct Shot {
  const char* picture;  // in docs/
  int scale;
  game::ScreenState state;
  int level;
  SDL_Point pointer;  // in device pixels
};

// The pictures as the game shows them: the menu with the pointer on
// "Spielen", level 5 with 50 of its 60 seconds left, the score list.
// SEVENDOWN_WRITE_PICTURES=<dir> writes this run's frames there instead.
TEST(Scaled, FramesAreThePicturesOfDocs) {
  const Shot shots[] = {
      {"menu.png", 1, game::menuScreen, 0, {360, 85}},        {"scores.png", 1, game::scoreListScreen, 0, {0, 0}},
      {"menu@2x.png", 2, game::menuScreen, 0, {720, 170}},    {"level5@2x.png", 2, game::playScreen, 5, {1400, 40}},
      {"scores@2x.png", 2, game::scoreListScreen, 0, {0, 0}},
  };
  const char* write = std::getenv("SEVENDOWN_WRITE_PICTURES");
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.picture);
    ScaledGame scaled(shot.scale);
    ASSERT_EQ(scaled.kit->DeviceScale(), shot.scale);
    // As "Highscore" shows the list.
    if (shot.state == game::scoreListScreen) game::SortScores(*scaled.game);
    scaled.game->screenState = shot.state;
    scaled.game->level = shot.level;
    scaled.MoveTo(shot.pointer.x, shot.pointer.y);
    scaled.game->gameStartTime = scaled.kit->ClockMs() - 10000;
    const Picture frame = scaled.Frame();
    ASSERT_EQ(frame.width, width * shot.scale);
    ASSERT_EQ(frame.height, height * shot.scale);
    if (write) {
      EXPECT_TRUE(WritePng(std::string(write) + "/" + shot.picture, frame));
      continue;
    }
    const Picture expected = ReadPng(std::string(SEVENDOWN_DOCS) + "/" + shot.picture);
    ASSERT_FALSE(expected.pixels.empty()) << "cannot read docs/" << shot.picture;
    EXPECT_EQ(Difference(expected, frame), "");
  }
}

}  // namespace
}  // namespace sdltest
