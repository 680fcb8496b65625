// The game at two and three times its pixels (SEVENDOWN_SCALE): the window,
// the frames against the pictures in docs/pictures/, the lines' pixels, the
// text's widths and the pointer, all against the game at its own size.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "kit/record.h"
#include "kit/sdl/builtin_font.h"
#include "kit/sdl/presenter.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/window_scale.h"
#include "kit/text.h"
#include "png_file.h"
#include "scores/score_table.h"
#include "sdl_events.h"
#include "sdl_test_support.h"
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
  const char* picture;  // in docs/pictures/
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
    // 10 s in, the time bar's end at 600 of 720: 9.95 s in, it is within
    // the same pixel for the 50 ms the frame may take to read the clock.
    scaled.game->gameStartTime = scaled.kit->ClockMs() - 9950;
    const Picture frame = scaled.Frame();
    ASSERT_EQ(frame.width, width * shot.scale);
    ASSERT_EQ(frame.height, height * shot.scale);
    if (write) {
      EXPECT_TRUE(WritePng(std::string(write) + "/" + shot.picture, frame));
      continue;
    }
    const Picture expected = ReadPng(std::string(SEVENDOWN_PICTURES) + "/" + shot.picture);
    ASSERT_FALSE(expected.pixels.empty()) << "cannot read docs/pictures/" << shot.picture;
    EXPECT_EQ(Difference(expected, frame), "");
  }
}

// The window moved to a screen of another density: from the next frame on,
// drawn whole at the new scale, its pointer in the game's pixels still.
TEST(Scaled, TheScaleChangesWhileTheGameRuns) {
  ScaledGame scaled(1);
  scaled.MoveTo(360, 85);
  scaled.Frame();
  const struct {
    int scale;
    const char* picture;
    SDL_Point pointer;
  } steps[] = {{2, "menu@2x.png", {720, 170}}, {1, "menu.png", {360, 85}}, {2, "menu@2x.png", {721, 171}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.picture);
    scaled.kit->SetDeviceScale(step.scale);
    scaled.MoveTo(step.pointer.x, step.pointer.y);
    const Picture frame = scaled.Frame();
    EXPECT_EQ(Difference(ReadPng(std::string(SEVENDOWN_PICTURES) + "/" + step.picture), frame), "");
    EXPECT_EQ(scaled.kit->MousePosX(), 360);
  }
}

// Changed and changed back, each frame is the one a game started at that
// scale draws: nothing drawn for one scale (a glyph's image, a device
// pixel) stays for another.
TEST(Scaled, EachScaleAfterAChangeIsAFreshGamesAtIt) {
  // The pointer on "Spielen", so that its hover is drawn too.
  const auto pointerAt = [](int scale) { return SDL_Point{360 * scale, 85 * scale}; };
  Picture fresh[kit::sdl::largestScale + 1];
  for (int scale = 1; scale <= kit::sdl::largestScale; ++scale) {
    ScaledGame game(scale);
    game.MoveTo(pointerAt(scale).x, pointerAt(scale).y);
    fresh[scale] = game.Frame();
  }
  const struct {
    int start;
    std::vector<int> steps;
  } runs[] = {{2, {3, 2}}, {3, {2, 3}}, {1, {3, 1, 2, 3}}};
  for (const auto& run : runs) {
    ScaledGame scaled(run.start);
    scaled.MoveTo(pointerAt(run.start).x, pointerAt(run.start).y);
    scaled.Frame();
    std::string path = std::to_string(run.start);
    for (int scale : run.steps) {
      path += " to " + std::to_string(scale);
      SCOPED_TRACE(path);
      scaled.kit->SetDeviceScale(scale);
      scaled.MoveTo(pointerAt(scale).x, pointerAt(scale).y);
      EXPECT_EQ(Difference(fresh[scale], scaled.Frame()), "");
    }
  }
}

// Only what changed is drawn again, in device pixels: the pointer leaving
// "Spielen" redraws the button's outlines, and the frame is then the one
// drawn whole.
TEST(Scaled, AChangeRedrawsItsDevicePixels) {
  Picture whole;
  {
    ScaledGame fresh(2);
    fresh.MoveTo(0, 0);
    whole = fresh.Frame();
  }
  ScaledGame scaled(2);
  scaled.MoveTo(720, 170);
  scaled.Frame();
  scaled.MoveTo(0, 0);
  EXPECT_EQ(Difference(whole, scaled.Frame()), "");
}

// --- Lines ---------------------------------------------------------------------

kit::draw::Line LineOf(float x1, float y1, float x2, float y2, float width, bool last = true) {
  kit::draw::Line line;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
  line.width = width;
  line.drawLastPixel = last;
  return line;
}

// The lines drawn through the presenter on white, on a target of the game's
// size times scale.
Picture LinesAt(int scale, const std::vector<kit::draw::Line>& lines) {
  constexpr int gameWidth = 300, gameHeight = 120;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, gameWidth * scale, gameHeight * scale, 32, SDL_PIXELFORMAT_RGB888);
  Picture picture{surface->w, surface->h, {}};
  {
    kit::sdl::BuiltinFont font;
    kit::sdl::Canvas canvas(surface);
    canvas.SetScale(scale);
    kit::sdl::Presenter presenter(std::move(canvas), [&](kit::Font) -> kit::sdl::GlyphFont& { return font; });
    kit::Record frame;
    frame.Clear({255, 255, 255});
    for (const kit::draw::Line& line : lines) frame.Add(line);
    presenter.Present(frame);
  }
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  SDL_FreeSurface(surface);
  return picture;
}

// Each pixel a scale x scale square.
Picture Expanded(const Picture& small, int scale) {
  Picture large{small.width * scale, small.height * scale, {}};
  for (int y = 0; y < large.height; ++y)
    for (int x = 0; x < large.width; ++x)
      large.pixels.push_back(small.pixels[static_cast<std::size_t>((y / scale) * small.width + x / scale)]);
  return large;
}

// A line covers the same game pixels at every scale: the 1x pixels, each
// a square. The menu's outline lies on whole coordinates, where scaling the
// line's ends and width instead puts its rows one off.
TEST(Scaled, LinesCoverTheirGamePixelsAtEveryScale) {
  const struct {
    const char* name;
    kit::draw::Line line;
  } cases[] = {
      {"the menu's top outline", LineOf(232, 69, 488, 69, 1)},
      {"its left side", LineOf(232, 101, 232, 69, 1)},
      {"a thin diagonal", LineOf(10.5f, 10.25f, 140.75f, 60.5f, 1)},
      {"a thin one without its last pixel", LineOf(20, 100, 90, 80, 1, false)},
      {"the time bar, ending between pixels", LineOf(0, 110, 217.4f, 110, 4)},
      {"a 3-px column at a half", LineOf(250.5f, 5, 250.5f, 90, 3)},
      {"a point", LineOf(280, 20, 280, 20, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture once = LinesAt(1, {c.line});
    ASSERT_NE(std::count(once.pixels.begin(), once.pixels.end(), white), static_cast<long>(once.pixels.size()));
    for (int scale : {2, 3}) {
      SCOPED_TRACE("scale " + std::to_string(scale));
      EXPECT_EQ(Difference(Expanded(once, scale), LinesAt(scale, {c.line})), "");
    }
  }
}

// The built-in font has no larger size: its cells' pixels are replicated,
// so its text at any scale is the 1x frame's pixels, each a square; also
// at a draw scale of its own. (Placed between game pixels, a glyph keeps
// the finer place the larger target has.)
TEST(Scaled, TheBuiltinFontIsItsPixelsReplicated) {
  const auto frameAt = [](int scale) {
    ScaleAsked asked(scale);
    kit::sdl::SdlKit kit;
    kit.OpenGraphicsWindow(width, height, 0, 60, 0);
    kit.SetClsColor(255, 255, 255);
    kit.SetColor(0, 0, 0);
    kit.SetBlend(kit::blend::alpha);
    kit.Cls();
    kit.DrawTextAt(u"Hello, World! 7Down ~{|}", 10, 20);
    kit.SetDrawScale(2, 2);
    kit.DrawTextAt(u"(^.^) Contra +30", 31, 60);
    kit.Flip(0);
    return Picture{width * scale, height * scale, kit.ReadFrame()};
  };
  const Picture once = frameAt(1);
  ASSERT_NE(std::count(once.pixels.begin(), once.pixels.end(), white), static_cast<long>(once.pixels.size()));
  for (int scale : {2, 3}) EXPECT_EQ(Difference(Expanded(once, scale), frameAt(scale)), "") << "scale " << scale;
}

// --- Text and pointer ---------------------------------------------------------------

// The strings whose width the 36-px font's own advances would change, and
// others: the game measures the same at every scale, and the glyphs land
// where the 1x glyphs do, doubled.
TEST(Scaled, TextKeepsItsWidthAndPlace) {
  const kit::TextView texts[] = {
      u"Contra +30",        u"(^.^)", u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C", u"Spielen", u"{s ϵ C| Re(s) = 1/2} liegen.",
      u"Hinter dir! Ein..."};
  const auto measure = [&](int scale) {
    std::vector<std::pair<int, int>> sizes;
    ScaledGame scaled(scale);
    for (kit::TextView text : texts)
      sizes.emplace_back(scaled.kit->MeasureTextWidth(text), scaled.kit->MeasureTextHeight(text));
    return sizes;
  };
  const auto once = measure(1);
  const auto twice = measure(2);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(kit::ToUtf8(texts[i]));
    EXPECT_EQ(twice[i], once[i]);
  }
}

// Where the ink of a line of text lies, in the frame's pixels.
InkBox InkOf(const Picture& frame) {
  InkBox box{frame.width, frame.height, -1, -1};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.pixels[static_cast<std::size_t>(y * frame.width + x)] != white) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(Scaled, TextLandsWhereTheGameDrewIt) {
  const kit::TextView texts[] = {u"Contra +30", u"(^.^)", u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C"};
  for (kit::TextView text : texts) {
    SCOPED_TRACE(kit::ToUtf8(text));
    InkBox boxes[2];
    for (int scale : {1, 2}) {
      ScaledGame scaled(scale);
      kit::Kit& kit = *scaled.kit;
      kit.SetClsColor(255, 255, 255);
      kit.SetColor(0, 0, 0);
      kit.Cls();
      // Centred by the game's own arithmetic, at both sizes of the text.
      kit.SetDrawScale(2, 2);
      kit.DrawTextAt(text, std::trunc(360 - kit.MeasureTextWidth(text) * 2 / 2.0f), 40);
      kit.SetDrawScale(1, 1);
      kit.DrawTextAt(text, std::trunc(360 - kit.MeasureTextWidth(text) / 2.0f), 200);
      kit.Flip(0);
      boxes[scale - 1] = InkOf({width * scale, height * scale, scaled.kit->ReadFrame()});
    }
    // Hinting moves an edge by a device pixel or so, never by the layout's
    // pixels.
    EXPECT_NEAR(boxes[1].left, 2 * boxes[0].left, 2);
    EXPECT_NEAR(boxes[1].right, 2 * boxes[0].right + 1, 2);
    EXPECT_NEAR(boxes[1].top, 2 * boxes[0].top, 2);
    EXPECT_NEAR(boxes[1].bottom, 2 * boxes[0].bottom + 1, 2);
  }
}

// A button (the game's rule: inside its rectangle, edges excluded) hovered
// from device pixels: each device pixel is the game pixel it lies in. The
// "Spielen" button spans x 232..488, y 69..101 in the game's pixels.
TEST(Scaled, ThePointerIsInTheGamesPixels) {
  const struct {
    int scale;
    SDL_Point device;
    SDL_Point game;
  } cases[] = {
      {2, {466, 140}, {233, 70}},   // the first device pixel inside the button
      {2, {465, 140}, {232, 70}},   // the last one of the left edge's column
      {2, {464, 139}, {232, 69}},   // the corner pixel's first device pixel
      {2, {975, 201}, {487, 100}},  // the last inside, bottom right
      {2, {976, 202}, {488, 101}},  // the corner just outside
      {2, {720, 170}, {360, 85}},   // the centre
      {2, {1439, 679}, {719, 339}}, {3, {698, 209}, {232, 69}}, {3, {699, 210}, {233, 70}},
      {3, {1463, 305}, {487, 101}}, {1, {233, 70}, {233, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " at " + std::to_string(c.device.x) + "," +
                 std::to_string(c.device.y));
    ScaledGame scaled(c.scale);
    scaled.MoveTo(c.device.x, c.device.y);
    EXPECT_EQ(scaled.kit->MousePosX(), c.game.x);
    EXPECT_EQ(scaled.kit->MousePosY(), c.game.y);
  }
}

// A click anywhere on the device pixels of "Spielen" starts the game; just
// outside its edge it does not.
TEST(Scaled, AClickOnTheButtonsDevicePixelsStartsTheGame) {
  const struct {
    SDL_Point device;
    bool starts;
  } cases[] = {{{720, 170}, true}, {{466, 140}, true}, {{975, 201}, true}, {{465, 170}, false}, {{720, 203}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device.x) + "," + std::to_string(c.device.y));
    ScaledGame scaled(2);
    scaled.MoveTo(c.device.x, c.device.y);
    scaled.kit->HandleEvent(sdlevent::Button(scaled.Id(), SDL_MOUSEBUTTONDOWN, c.device));
    game::RunFrame(*scaled.game);
    EXPECT_EQ(scaled.game->screenState == game::playScreen, c.starts);
  }
}

// The give-up box over level 1, the pointer away from it.
Picture GiveUpBox(ScaledGame& scaled, SDL_Rect* icon = nullptr) {
  Picture shot;
  scaled.kit->SetBoxHook([&](kit::sdl::BoxWindow& box) {
    if (!shot.pixels.empty()) return;
    if (icon) *icon = box.Layout().icon;
    const int s = box.Scale();
    shot = {box.Layout().width * s, box.Layout().height * s, box.ReadPixels()};
    StrokeTo(box.Id(), SDLK_ESCAPE);
  });
  scaled.game->screenState = game::playScreen;
  scaled.game->level = 1;
  scaled.game->gameStartTime = scaled.kit->ClockMs();
  scaled.kit->HandleEvent(sdlevent::Key(scaled.Id(), SDL_KEYDOWN, SDLK_ESCAPE));
  game::RunFrame(*scaled.game);
  return shot;
}

TEST(Scaled, TheBoxIsItsPicture) {
  const struct {
    const char* picture;
    int scale;
  } shots[] = {{SEVENDOWN_PICTURES "/giveup-box.png", 1}, {SEVENDOWN_PICTURES "/giveup-box@2x.png", 2}};
  const char* write = std::getenv("SEVENDOWN_WRITE_PICTURES");
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.picture);
    ScaledGame scaled(shot.scale);
    const Picture box = GiveUpBox(scaled);
    ASSERT_FALSE(box.pixels.empty()) << "no box opened";
    if (write) {
      if (shot.scale > 1) {
        EXPECT_TRUE(WritePng(std::string(write) + "/giveup-box@2x.png", box));
      }
      continue;
    }
    const Picture expected = ReadPng(shot.picture);
    ASSERT_FALSE(expected.pixels.empty()) << "cannot read " << shot.picture;
    EXPECT_EQ(Difference(expected, box), "");
  }
}

// A desktop without the game's font: the box's letters in the built-in font
// at 2x are its 1x letters, each pixel a square, as the frame's are; only
// the icon is drawn anew at each size.
TEST(Scaled, TheBoxInTheBuiltinFontIsItsPixelsReplicated) {
  const auto boxAt = [](int scale, SDL_Rect& icon) {
    ScaledGame scaled(scale);
    scaled.kit->UseFont(kit::noFont);
    return GiveUpBox(scaled, &icon);
  };
  SDL_Rect icon{}, iconTwice{};
  const Picture once = boxAt(1, icon);
  const Picture twice = boxAt(2, iconTwice);
  ASSERT_FALSE(once.pixels.empty() || twice.pixels.empty()) << "no box opened";
  ASSERT_EQ(icon.w, iconTwice.w);
  Picture expected = Expanded(once, 2);
  for (int y = icon.y * 2; y < (icon.y + icon.h) * 2; ++y)
    for (int x = icon.x * 2; x < (icon.x + icon.w) * 2; ++x)
      if (x < twice.width && y < twice.height)
        expected.pixels[static_cast<std::size_t>(y * twice.width + x)] =
            twice.pixels[static_cast<std::size_t>(y * twice.width + x)];
  EXPECT_EQ(Difference(expected, twice), "");
}

// The window moved to a screen of another density while the give-up box
// is open: from the next turn of the box on it is the 2x picture, centred
// over the window again, whose last frame is drawn again at 2x behind it;
// and it answers as it would have, with the focus and a key held kept.
TEST(Scaled, TheBoxFollowsAChangeOfScale) {
  using Step = std::function<void(kit::sdl::BoxWindow & box)>;
  const auto centre = [](kit::sdl::BoxWindow& box, int i) {
    const SDL_Rect& b = box.Layout().buttons[static_cast<std::size_t>(i)];
    const int s = box.Scale();
    return SDL_Point{(b.x + b.w / 2) * s, (b.y + b.h / 2) * s};
  };
  const struct {
    const char* name;
    Step before;  // still at 1x; the box's pictures have OK focused, untouched
    Step answer;  // at 2x
    int focus;    // at 2x
    bool givesUp;
  } cases[] = {
      {"Escape", nullptr, [](auto& box) { StrokeTo(box.Id(), SDLK_ESCAPE); }, 0, false},
      {"Enter", nullptr, [](auto& box) { StrokeTo(box.Id(), SDLK_RETURN); }, 0, true},
      {"a click on Abbrechen's new pixels", nullptr, [&](auto& box) { ClickTo(box.Id(), centre(box, 1)); }, 0, false},
      {"a click on OK's new pixels", nullptr, [&](auto& box) { ClickTo(box.Id(), centre(box, 0)); }, 0, true},
      {"Enter after Tab before the change", [](auto& box) { StrokeTo(box.Id(), SDLK_TAB); },
       [](auto& box) { StrokeTo(box.Id(), SDLK_RETURN); }, 1, false},
      {"Enter pressed before the change, let go after",
       [](auto& box) { sdltest::Push(sdlevent::Key(box.Id(), SDL_KEYDOWN, SDLK_RETURN)); },
       [](auto& box) { sdltest::Push(sdlevent::Key(box.Id(), SDL_KEYUP, SDLK_RETURN)); }, 0, true},
  };
  const Picture once = ReadPng(SEVENDOWN_PICTURES "/giveup-box.png");
  const Picture twice = ReadPng(SEVENDOWN_PICTURES "/giveup-box@2x.png");
  ASSERT_FALSE(once.pixels.empty() || twice.pixels.empty()) << "cannot read the box's pictures";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScaledGame scaled(1);
    Picture behind;
    int turn = 0;
    scaled.kit->SetBoxHook([&](kit::sdl::BoxWindow& box) {
      const int s = box.Scale();
      const Picture shot{box.Layout().width * s, box.Layout().height * s, box.ReadPixels()};
      if (turn == 0) {
        EXPECT_EQ(s, 1);
        EXPECT_EQ(Difference(once, shot), "") << "at 1x";
        if (c.before) c.before(box);
        scaled.kit->SetDeviceScale(2);
      } else if (turn == 1) {
        EXPECT_EQ(s, 2);
        if (!c.before) {
          EXPECT_EQ(Difference(twice, shot), "") << "at 2x";
        }
        EXPECT_EQ(box.Focus(), c.focus);
        SDL_Rect game{}, window{};
        SDL_GetWindowPosition(scaled.kit->Window(), &game.x, &game.y);
        SDL_GetWindowSize(scaled.kit->Window(), &game.w, &game.h);
        SDL_GetWindowPosition(box.Window(), &window.x, &window.y);
        SDL_GetWindowSize(box.Window(), &window.w, &window.h);
        EXPECT_EQ(window.w, shot.width);
        EXPECT_EQ(window.h, shot.height);
        EXPECT_NEAR(window.x + window.w / 2, game.x + game.w / 2, 1);
        EXPECT_NEAR(window.y + window.h / 2, game.y + game.h / 2, 1);
        behind = {game.w, game.h, scaled.kit->ReadFrame()};
        c.answer(box);
      } else if (turn == 10) {
        ADD_FAILURE() << "the box was not answered";
        sdltest::Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE));
      }
      ++turn;
    });
    scaled.game->screenState = game::playScreen;
    scaled.game->level = 1;
    scaled.game->gameStartTime = scaled.kit->ClockMs();
    scaled.MoveTo(0, 0);
    game::RunFrame(*scaled.game);
    scaled.kit->HandleEvent(sdlevent::Key(scaled.Id(), SDL_KEYDOWN, SDLK_ESCAPE));
    game::RunFrame(*scaled.game);
    ASSERT_GE(turn, 2) << "no box, or none after the change";
    EXPECT_EQ(scaled.kit->DeviceScale(), 2);
    EXPECT_EQ(scaled.game->screenState != game::playScreen, c.givesUp);
    if (c.givesUp) continue;
    // Level 1 goes on at 2x, drawn by the game now: what was behind the box
    // but for the time bar, which has run on (game rows 338 and 339).
    const Picture next = scaled.Frame();
    ASSERT_EQ(behind.width, width * 2);
    ASSERT_EQ(behind.height, height * 2);
    const auto aboveBar = [](Picture picture) {
      picture.height = (height - 2) * 2;
      picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
      return picture;
    };
    EXPECT_EQ(Difference(aboveBar(next), aboveBar(behind)), "") << "behind the box";
  }
}

}  // namespace
}  // namespace sdltest
