// Records presented only where they differ from the one on screen and only
// when they do; the window repainted whenever the system asks.
#include "kit/sdl/presenter.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/record.h"
#include "kit/sdl/canvas.h"
#include "kit/sdl/icons.h"
#include "offscreen.h"

namespace sdltest {
namespace {

using kit::Rgb;
using kit::sdl::Canvas;
using kit::sdl::PixelRect;
using kit::sdl::Presenter;
using Outcome = Presenter::Outcome;

constexpr Rgb paperWhite{255, 255, 255};
constexpr Rgb inkBlack{0, 0, 0};
constexpr Rgb inkGrey{128, 128, 128};

// What the game draws, reduced to what can change from frame to frame.
struct Scene {
  Rgb paper = paperWhite;
  float barEnd = 600;
  bool hovered = false;
  float bigX = 140;
  kit::Text big = u"Nur ein Weiser Mann...";
  kit::Text word = u"Level: 5";
  Rgb ink = inkBlack;
  Rgb barInk = inkBlack;
  bool slantedLine = false;
  float wordRotation = 0;
  std::optional<SDL_Point> picture;  // the warning icon's corner
};

// Frames recorded as the kit records them: a long text shared with the
// frame before where it is the same.
class Recorder {
 public:
  const kit::Record& Record(const Scene& scene) {
    std::swap(now_, before_);
    kit::Record& frame = *now_;
    frame.Clear(scene.paper);
    Text(scene.big, scene.bigX, 150, {2, 2}, inkGrey);
    Text(scene.word, 320, 58, {2, 2}, scene.ink, scene.wordRotation);
    Text(u"{s ϵ C| Re(s) = 1/2} liegen.", 250, 279, {1, 1}, inkGrey);
    if (scene.picture) frame.Add(kit::draw::Picture{scene.picture->x, scene.picture->y, 32, 32});
    // A button's outline, and when hovered the two inner ones.
    for (int inset : scene.hovered ? std::vector<int>{0, 1, 4} : std::vector<int>{0}) {
      const float left = 232.0f + inset, top = 154.0f + inset, right = 487.0f - inset, bottom = 185.0f - inset;
      Line(left, top, right, top);
      Line(right, top, right, bottom);
      Line(right, bottom, left, bottom);
      Line(left, bottom, left, top);
    }
    if (scene.slantedLine) Line(100, 100, 200, 200, 4, true);
    // The time bar on the lower border.
    Line(0, height, scene.barEnd, height, 4, false, scene.barInk);
    return frame;
  }

 private:
  void Text(kit::TextView text, float x, float y, kit::Scale scale, Rgb ink, float rotation = 0) {
    kit::draw::TextLine placement;
    placement.x = x;
    placement.y = y;
    placement.scale = scale;
    placement.ink = ink;
    placement.rotation = rotation;
    now_->Add(placement, text, before_);
  }
  void Line(float x1, float y1, float x2, float y2, float width = 1, bool blend = false, Rgb ink = inkBlack) {
    kit::draw::Line line;
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.drawLastPixel = width <= 1;
    line.ink = ink;
    line.alphaBlend = blend;
    line.width = width;
    now_->Add(line);
  }

  kit::Record records_[2];
  kit::Record* now_ = &records_[0];
  kit::Record* before_ = &records_[1];
};

class Presenting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.surface && target.renderer) << SDL_GetError();
    ASSERT_TRUE(font.font) << "no Arial or metric-compatible font (fonts-liberation2)";
    screen.assign(static_cast<std::size_t>(width * height), 0xABCDEF);
    presenter.emplace(Canvas(target.surface,
                             [this](const PixelRect& area) {
                               presented.push_back(area);
                               const auto pixels = PixelsOf(target.surface);
                               for (int y = area.top; y < area.bottom; ++y)
                                 for (int x = area.left; x < area.right; ++x) screen[Index(x, y)] = pixels[Index(x, y)];
                             }),
                      FontOf(), Presenter::ImagesOf(), PictureOf());
  }

  Presenter::FontOf FontOf() {
    return [this](kit::Font) -> kit::sdl::GlyphFont& { return *font.font; };
  }

  Presenter::PictureOf PictureOf() {
    return [this](int, int) { return std::span<const std::uint32_t>(icon); };
  }

  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * width + x); }

  // The scene as a frame of its own would show it, drawn whole.
  std::vector<std::uint32_t> Expected(const Scene& scene) {
    Recorder recorder;
    return Expected(recorder.Record(scene));
  }
  std::vector<std::uint32_t> Expected(const kit::Record& frame) {
    Target fresh;
    Presenter whole(Canvas(fresh.surface), FontOf(), Presenter::ImagesOf(), PictureOf());
    EXPECT_EQ(whole.Present(frame), Outcome::whole);
    return PixelsOf(fresh.surface);
  }

  Outcome Show(const kit::Record& frame) {
    presented.clear();
    return presenter->Present(frame);
  }
  Outcome Show(const Scene& scene) { return Show(recorder.Record(scene)); }

  Target target;
  GameFont font;
  const std::vector<std::uint32_t> icon = kit::sdl::RasteriseIcon(kit::sdl::Icon::warning, 32);
  Recorder recorder;
  std::optional<Presenter> presenter;
  std::vector<std::uint32_t> screen;  // only what was presented
  std::vector<PixelRect> presented;   // by the last frame
};

struct Step {
  const char* change;
  Scene scene;
  Outcome outcome;
};

// Each step of the table, as the next frame or as a repaint of the window,
// which clears only where the frames before inked the kept pixels.
std::vector<Step> EveryKindOfChange();

TEST_F(Presenting, TheScreenShowsEachFrameExactlyWhateverChanged) {
  for (const Step& step : EveryKindOfChange()) {
    SCOPED_TRACE(step.change);
    EXPECT_EQ(Show(step.scene), step.outcome);
    EXPECT_EQ(screen, Expected(step.scene));
    if (step.outcome == Outcome::unchanged) {
      EXPECT_TRUE(presented.empty());
    }
  }
}

TEST_F(Presenting, ARepaintOverTheKeptPixelsShowsEachFrameExactly) {
  for (const Step& step : EveryKindOfChange()) {
    SCOPED_TRACE(step.change);
    presenter->Repaint();
    EXPECT_EQ(Show(step.scene), Outcome::whole);
    EXPECT_EQ(screen, Expected(step.scene));
  }
}

TEST_F(Presenting, PixelsLostAreAllSetAgain) {
  const Scene scene;
  Show(scene);
  // A window surface made anew holds anything, also outside what was inked.
  auto* pixels = static_cast<std::uint32_t*>(target.surface->pixels);
  std::fill(pixels, pixels + width * height, 0x123456u);
  presenter->PixelsLost();
  EXPECT_EQ(Show(scene), Outcome::whole);
  EXPECT_EQ(screen, Expected(scene));
}

// Frames of short black lines on white, each a 1-px line from (x, y) to
// (x + length, y), in a fixed order so that only the lines that differ
// count as changed: no time bar widens the area a frame draws. One gone is
// above the target.
struct Dash {
  float x, y, length;
};
kit::Record DashFrame(const std::vector<Dash>& dashes) {
  kit::Record frame;
  frame.Clear(paperWhite);
  for (const Dash& dash : dashes) {
    kit::draw::Line line;
    line.x1 = dash.x;
    line.y1 = dash.y;
    line.x2 = dash.x + dash.length;
    line.y2 = dash.y;
    line.drawLastPixel = true;
    line.ink = inkBlack;
    line.width = 1;
    frame.Add(line);
  }
  return frame;
}

struct DashStep {
  const char* change;
  std::vector<Dash> dashes;
  Outcome outcome;
};

// Rows 16 to 31 are one band of the canvas's ink: a change there whose area
// is narrower than the band's other ink must not forget that ink, which a
// later frame clears.
const DashStep inOneBand[] = {
    {"two dashes far apart in one band, and one below", {{10, 20, 5}, {600, 25, 5}, {300, 200, 5}}, Outcome::whole},
    {"the right one moved: drawn only around it", {{10, 20, 5}, {601, 25, 5}, {300, 200, 5}}, Outcome::partial},
    {"the left one goes", {{10, -50, 5}, {601, 25, 5}, {300, 200, 5}}, Outcome::partial},
    {"the right one goes", {{10, -50, 5}, {601, -50, 5}, {300, 200, 5}}, Outcome::partial},
    {"both back", {{10, 20, 5}, {601, 25, 5}, {300, 200, 5}}, Outcome::partial},
    {"the one below moved", {{10, 20, 5}, {601, 25, 5}, {301, 201, 5}}, Outcome::partial},
    {"the left one moved within the band", {{12, 30, 5}, {601, 25, 5}, {301, 201, 5}}, Outcome::partial},
    {"the right one goes", {{12, 30, 5}, {601, -50, 5}, {301, 201, 5}}, Outcome::partial},
    {"the left one goes", {{12, -50, 5}, {601, -50, 5}, {301, 201, 5}}, Outcome::partial},
};

TEST_F(Presenting, AChangeNarrowerThanItsBandsInkKeepsTheRestToClear) {
  for (const DashStep& step : inOneBand) {
    SCOPED_TRACE(step.change);
    const kit::Record frame = DashFrame(step.dashes);
    EXPECT_EQ(Show(frame), step.outcome);
    EXPECT_EQ(screen, Expected(frame));
  }
}

TEST_F(Presenting, PartialFramesAfterThePixelsWereLostShowEachFrameExactly) {
  Show(DashFrame(inOneBand[0].dashes));
  // A window surface made anew holds anything, also outside what was inked.
  auto* pixels = static_cast<std::uint32_t*>(target.surface->pixels);
  std::fill(pixels, pixels + width * height, 0x123456u);
  presenter->PixelsLost();
  for (const DashStep& step : inOneBand) {
    SCOPED_TRACE(step.change);
    const kit::Record frame = DashFrame(step.dashes);
    // The first frame after the loss is drawn whole, whatever it holds.
    EXPECT_EQ(Show(frame), &step == &inOneBand[0] ? Outcome::whole : step.outcome);
    EXPECT_EQ(screen, Expected(frame));
  }
}

std::vector<Step> EveryKindOfChange() {
  const Scene start;
  auto with = [&](auto change) {
    Scene scene = start;
    change(scene);
    return scene;
  };
  // Lines far longer than the window: only their visible glyphs are drawn,
  // and only there can they change the screen.
  const kit::Text pastTheEdge = u"Level: " + Repeated(u"W", 3000);
  return {
      {"the first frame", start, Outcome::whole},
      {"the same again", start, Outcome::unchanged},
      // The game moves the bar's end by fractions of a pixel.
      {"the time bar shorter within its last pixel", with([](Scene& s) { s.barEnd = 600.7f; }), Outcome::unchanged},
      {"the time bar one pixel shorter", with([](Scene& s) { s.barEnd = 599; }), Outcome::partial},
      {"the button hovered", with([](Scene& s) { s.hovered = true; }), Outcome::partial},
      {"no longer hovered", start, Outcome::partial},
      {"a shorter text: its tail must go", with([](Scene& s) { s.word = u"Level:"; }), Outcome::partial},
      {"back to the longer text", start, Outcome::partial},
      {"the big line moved by a fraction of a pixel", with([](Scene& s) { s.bigX = 140.4f; }), Outcome::partial},
      {"the big line moved by whole pixels", with([](Scene& s) { s.bigX = 150; }), Outcome::partial},
      {"another ink", with([](Scene& s) {
         s.ink = {200, 30, 77};
       }),
       Outcome::partial},
      // The same pixels filled, in another colour.
      {"the time bar in grey", with([](Scene& s) { s.barInk = inkGrey; }), Outcome::partial},
      {"black again", start, Outcome::partial},
      {"a slanted wide line appears", with([](Scene& s) { s.slantedLine = true; }), Outcome::partial},
      {"and goes", start, Outcome::partial},
      {"another paper", with([](Scene& s) {
         s.paper = {10, 20, 30};
       }),
       Outcome::partial},
      {"the same again", with([](Scene& s) {
         s.paper = {10, 20, 30};
       }),
       Outcome::unchanged},
      {"white paper again", start, Outcome::partial},
      {"a word running far past the right edge", with([&](Scene& s) { s.word = pastTheEdge; }), Outcome::partial},
      {"its unseen end changed", with([&](Scene& s) {
         s.word = pastTheEdge;
         s.word.back() = u'i';
       }),
       Outcome::partial},
      {"back to the short word", start, Outcome::partial},
      {"a big line from far left to far right", with([&](Scene& s) {
         s.big = Repeated(u"Mann ", 3000);
         s.bigX = -20000;
       }),
       Outcome::partial},
      {"moved by a pixel", with([&](Scene& s) {
         s.big = Repeated(u"Mann ", 3000);
         s.bigX = -20001;
       }),
       Outcome::partial},
      {"back to the short line", start, Outcome::partial},
      // Its soft edges over the big line's glyphs.
      {"a picture", with([](Scene& s) {
         s.picture = SDL_Point{200, 140};
       }),
       Outcome::partial},
      {"moved by a pixel", with([](Scene& s) {
         s.picture = SDL_Point{201, 140};
       }),
       Outcome::partial},
      {"gone", start, Outcome::partial},
  };
}

TEST_F(Presenting, ALongLineChangedInPlaceIsSeenWhereverItChanged) {
  // One buffer throughout, as the game keeps a name: the same place and
  // length every frame, whatever it holds.
  Scene scene;
  scene.big = Repeated(u"Mann ", 3000);
  scene.bigX = 0;
  const struct {
    const char* change;
    std::size_t at;  // npos: nothing
    char16_t unit;
    Outcome outcome;
  } edits[] = {
      {"the first frame", kit::Text::npos, 0, Outcome::whole},
      {"the same again", kit::Text::npos, 0, Outcome::unchanged},
      {"a letter on screen", 1, u'X', Outcome::partial},
      {"the same again", kit::Text::npos, 0, Outcome::unchanged},
      {"another letter on screen", 6, u'W', Outcome::partial},
      {"a letter off screen", 14000, u'X', Outcome::partial},
      {"the same again", kit::Text::npos, 0, Outcome::unchanged},
      {"the first letter back", 1, u'a', Outcome::partial},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.change);
    if (edit.at != kit::Text::npos) scene.big[edit.at] = edit.unit;
    EXPECT_EQ(Show(scene), edit.outcome);
    EXPECT_EQ(screen, Expected(scene));
  }
}

TEST_F(Presenting, OnlyWhatChangedIsDrawnAndPresented) {
  Scene scene;
  Show(scene);
  // Drawing outside the time bar's rows would be seen here: it is not
  // on screen, and only a redraw of the text would overwrite it.
  auto* corner = static_cast<std::uint32_t*>(target.surface->pixels);
  const std::uint32_t paper = corner[0];
  corner[0] = 0x123456;

  // The old bar and the new one.
  scene.barEnd = 599;
  EXPECT_EQ(Show(scene), Outcome::partial);
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], (PixelRect{0, 338, 600, 340}));
  EXPECT_EQ(corner[0], 0x123456u);

  corner[0] = paper;
  scene.hovered = true;
  EXPECT_EQ(Show(scene), Outcome::partial);
  ASSERT_EQ(presented.size(), 1u);
  // From the first line that differs on, all of the frame's drawings count
  // as changed: the outlines and the bar below them.
  EXPECT_GE(presented[0].top, 154);
  EXPECT_EQ(screen, Expected(scene));
}

TEST_F(Presenting, ARepaintDrawsAndPresentsTheWholeFrameChangedOrNot) {
  const Scene scene;
  Show(scene);
  presenter->Repaint();
  EXPECT_EQ(Show(scene), Outcome::whole);
  EXPECT_EQ(presented, std::vector<PixelRect>{PixelRect({0, 0, width, height})});
  EXPECT_EQ(Show(scene), Outcome::unchanged);
}

TEST_F(Presenting, AFrameWithoutAClearDrawsOverTheScreenAndTheNextIsDrawnWhole) {
  const Scene scene;
  Show(scene);
  kit::Record over;
  kit::draw::Line line;
  line.x1 = 10;
  line.y1 = 10;
  line.x2 = 20;
  line.y2 = 10;
  line.drawLastPixel = true;
  line.ink = inkBlack;
  over.Add(line);
  EXPECT_EQ(Show(over), Outcome::whole);
  std::vector<std::uint32_t> expected = Expected(scene);
  for (int x = 10; x <= 20; ++x) expected[Index(x, 10)] = 0;
  EXPECT_EQ(screen, expected);
  // Nothing at all drawn over it changes nothing.
  EXPECT_EQ(Show(kit::Record()), Outcome::unchanged);
  EXPECT_TRUE(presented.empty());
  EXPECT_EQ(Show(scene), Outcome::whole);
  EXPECT_EQ(screen, Expected(scene));
}

TEST_F(Presenting, ALongSharedTextIsTheSameByItsIdentity) {
  // The same text shared frame after frame, and an equal one of its own.
  const kit::SharedText name(Repeated(u"Mann ", 3000));
  const kit::SharedText copy(name.View());
  const auto frame = [&](const kit::SharedText& text) {
    kit::Record record;
    record.Clear(paperWhite);
    kit::draw::TextLine placement;
    placement.x = -5000;
    placement.y = 100;
    record.Add(placement, text);
    return record;
  };
  EXPECT_EQ(Show(frame(name)), Outcome::whole);
  EXPECT_EQ(Show(frame(name)), Outcome::unchanged);
  EXPECT_EQ(Show(frame(copy)), Outcome::unchanged);
  const kit::SharedText changed(Repeated(u"Mann ", 2999) + u"Mond ");
  EXPECT_EQ(Show(frame(changed)), Outcome::partial);
}

// A surface of another pixel layout shows the same picture in its colours:
// the browser's (BGR888) drawn straight, the others as a 32-bit copy turned
// into their layout where presented.
TEST_F(Presenting, ASurfaceOfAnotherLayoutShowsTheSamePicture) {
  Scene scene;
  scene.slantedLine = true;  // drawn by SDL's renderer
  scene.big = u"Nur ein Weiser Mann... WWW";
  const std::vector<std::uint32_t> expected = Expected(scene);
  for (const Uint32 format : {SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    Target other(format);
    ASSERT_TRUE(other.surface) << SDL_GetError();
    std::vector<PixelRect> areas;
    Presenter shown(Canvas(other.surface, [&](const PixelRect& area) { areas.push_back(area); }), FontOf());
    Recorder frames;
    EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::whole);
    scene.barEnd = 500;
    EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::partial);
    scene.barEnd = 600;
    EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::partial);
    EXPECT_EQ(areas.size(), 3u);
    // What the 32-bit picture becomes in this layout.
    Target inLayout(format);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(expected.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, inLayout.surface, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(picture);
    SDL_Surface* got = SDL_ConvertSurfaceFormat(other.surface, SDL_PIXELFORMAT_RGB888, 0);
    SDL_Surface* want = SDL_ConvertSurfaceFormat(inLayout.surface, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_TRUE(got && want) << SDL_GetError();
    EXPECT_EQ(PixelsOf(got), PixelsOf(want));
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
  }
}

// The browser shows the padding byte of its layout as opacity: 0xFF in every
// pixel, also where SDL's renderer drew a turned text or a slanted line,
// and in what a partial frame draws.
TEST_F(Presenting, InTheBrowsersLayoutEveryPixelIsOpaque) {
  Target page(SDL_PIXELFORMAT_BGR888);
  ASSERT_TRUE(page.surface) << SDL_GetError();
  Presenter shown(Canvas(page.surface, [](const PixelRect&) {}), FontOf());
  Scene scene;
  scene.slantedLine = true;
  scene.wordRotation = 30;
  Recorder frames;
  const auto transparent = [&] {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(page.surface->pixels) +
                                                               y * page.surface->pitch);
      for (int x = 0; x < width; ++x) count += (row[x] >> 24) != 0xFF ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::whole);
  EXPECT_EQ(transparent(), 0);
  scene.wordRotation = 45;
  scene.paper = {250, 250, 250};  // grey, not all bytes alike with the padding
  EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::partial);
  EXPECT_EQ(transparent(), 0);
  scene.wordRotation = 50;
  EXPECT_EQ(shown.Present(frames.Record(scene)), Outcome::partial);
  EXPECT_EQ(transparent(), 0);
}

// --- The kit's window (dummy driver): each present saved as a picture ---------------

class WindowPresents : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The dummy driver saves every frame presented to the window, as
    // SDL_window<id>-<n>.bmp in the working directory.
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::path(::testing::TempDir()) / ("presents-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  int Presents() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      count += entry.path().extension() == ".bmp" ? 1 : 0;
    return count;
  }

  void DrawAFrame(int barEnd = 300) {
    Paper();
    kit.SetLineWidth(4);
    kit.DrawLine(0, height, static_cast<float>(barEnd), height, true);
    kit.SetLineWidth(1);
    kit.DrawTextAt(u"Hello", 10, 10);
    kit.Flip(0);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(WindowPresents, AnUnchangedFrameIsNotPresentedAgainAndReadsAsShown) {
  DrawAFrame();
  ASSERT_EQ(Presents(), 1) << "the dummy driver saved no frame: the count below would mean nothing";
  const auto shown = Frame();
  for (int i = 0; i < 5; ++i) DrawAFrame();
  EXPECT_EQ(Presents(), 1);
  EXPECT_EQ(Frame(), shown);
  DrawAFrame(301);
  EXPECT_EQ(Presents(), 2);
  EXPECT_NE(Frame(), shown);
}

TEST_F(WindowPresents, TheWindowIsRepaintedWhenTheSystemAsks) {
  const struct {
    SDL_WindowEventID event;
    bool repaints;
  } cases[] = {
      {SDL_WINDOWEVENT_EXPOSED, true},      {SDL_WINDOWEVENT_SHOWN, true},        {SDL_WINDOWEVENT_RESTORED, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_SIZE_CHANGED, true}, {SDL_WINDOWEVENT_MAXIMIZED, true},
      {SDL_WINDOWEVENT_MOVED, false},       {SDL_WINDOWEVENT_FOCUS_LOST, false},  {SDL_WINDOWEVENT_ENTER, false},
      {SDL_WINDOWEVENT_HIDDEN, false},
  };
  DrawAFrame();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    const int before = Presents();
    PushWindowEvent(c.event);
    kit.HandleEvents();
    DrawAFrame();
    EXPECT_EQ(Presents(), before + (c.repaints ? 1 : 0));
  }
  // Another window's exposure is not this one's.
  const int before = Presents();
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(kit.Window()) + 100;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  kit.HandleEvent(event);
  DrawAFrame();
  EXPECT_EQ(Presents(), before);
}

}  // namespace
}  // namespace sdltest
