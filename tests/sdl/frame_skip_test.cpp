// Frames drawn only where they changed and presented only when they did;
// the window repainted whenever the system asks; and the pixels the same as
// SDL's own drawing would give.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/sdl/canvas.h"
#include "kit/sdl/font_lookup.h"
#include "kit/sdl/frame_recorder.h"
#include "kit/sdl/glyph_font.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using kit::sdl::Canvas;
using kit::sdl::FrameRecorder;
using kit::sdl::PixelRect;
using Outcome = FrameRecorder::Outcome;

constexpr SDL_Color paperWhite{255, 255, 255, 255};
constexpr SDL_Color inkBlack{0, 0, 0, 255};
constexpr SDL_Color inkGrey{128, 128, 128, 255};

// Copies the surface row by row, top to bottom, into a list without gaps, so that pixel (x, y) is
// at y * w + x. The surface must have 32 bits per pixel.
std::vector<std::uint32_t> PixelsOf(SDL_Surface* surface) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are pitch bytes apart, which may be more than the width times four, so the step is made
    // in bytes before the cast.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    // The top byte carries no colour in this format, and two equal pictures may differ in it.
    for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return pixels;
}

// A line far longer than the window.
kit::Text Repeated(const kit::Text& part, int times) {
  kit::Text text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// The game's font, its own FreeType library with it.
class GameFont {
 public:
  // On failure the font stays null; the tests assert on it before they draw.
  explicit GameFont(bool smooth = true) {
    if (FT_Init_FreeType(&library_) != 0) return;
    font = kit::sdl::TrueTypeFont::Load(library_, "\\fonts\\Arial.ttf", 18, smooth);
  }
  ~GameFont() {
    // Members are destroyed only after this body, and FT_Done_FreeType takes the library's faces
    // with it. Without the reset the font would be released after its library.
    font.reset();
    if (library_) FT_Done_FreeType(library_);
  }
  // A copy would close the same library twice.
  GameFont(const GameFont&) = delete;
  GameFont& operator=(const GameFont&) = delete;

  std::unique_ptr<kit::sdl::TrueTypeFont> font;

 private:
  FT_Library library_ = nullptr;
};

// A software renderer on a plain surface of the window's size.
struct Target {
  // If the surface cannot be made the renderer stays null too, so checking both tells whether the
  // target is usable.
  Target() : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)) {
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    // The renderer draws into the surface, so it has to go first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  SDL_Surface* surface;
  SDL_Renderer* renderer = nullptr;
};

// --- What reaches the screen ----------------------------------------------------

// What the game draws, reduced to what can change from frame to frame.
struct Scene {
  SDL_Color paper = paperWhite;
  // Exclusive: at 600 the bar covers columns 0 to 599.
  int barEnd = 600;
  bool hovered = false;
  float bigX = 140;
  kit::Text big = u"Nur ein Weiser Mann...";
  kit::Text word = u"Level: 5";
  SDL_Color ink = inkBlack;
  bool slantedLine = false;
};

// Records one frame without presenting it; the caller does that. The drawings come in the same
// order each time, so two scenes differ only where their fields do, except that hovering and the
// slanted line insert drawings before the bar.
void Draw(FrameRecorder& frame, kit::sdl::GlyphFont& font, const Scene& scene) {
  frame.Clear(scene.paper);
  frame.Text(font, scene.big, scene.bigX, 150, {2, 2}, 0, inkGrey);
  frame.Text(font, scene.word, 320, 58, {2, 2}, 0, scene.ink);
  frame.Text(font, u"{s ϵ C| Re(s) = 1/2} liegen.", 250, 279, {1, 1}, 0, inkGrey);
  // A button's outline, and when hovered the two inner ones.
  for (int inset : scene.hovered ? std::vector<int>{0, 1, 4} : std::vector<int>{0}) {
    // An inset of 4 gives the outline from (236, 158) to (483, 181).
    const int left = 232 + inset, top = 154 + inset, right = 487 - inset, bottom = 185 - inset;
    frame.Line(left, top, right, top, true, inkBlack);
    frame.Line(right, top, right, bottom, true, inkBlack);
    frame.Line(right, bottom, left, bottom, true, inkBlack);
    frame.Line(left, bottom, left, top, true, inkBlack);
  }
  if (scene.slantedLine) {
    // A band at 45 degrees along the line from (99, 99) to (199, 199), nearly three pixels wide.
    // Its edges cross pixels diagonally, unlike those of the button and the bar.
    const SDL_Vertex corners[4] = {{{100, 98}, inkBlack, {0, 0}},
                                   {{98, 100}, inkBlack, {0, 0}},
                                   {{198, 200}, inkBlack, {0, 0}},
                                   {{200, 198}, inkBlack, {0, 0}}};
    frame.Quad(corners, true);
  }
  frame.FillRect({0, 338, scene.barEnd, 340}, inkBlack);
}

// Keeps a copy of the screen that changes only through the present callback. Comparing it with the
// same scene drawn whole on a new target shows both a wrong redraw and an area that was redrawn
// but not presented.
class Presenting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.surface && target.renderer) << SDL_GetError();
    ASSERT_TRUE(font.font) << "no Arial or metric-compatible font (fonts-liberation2)";
    // None of the scenes' papers or inks, so a pixel that is never presented stands out.
    screen.assign(static_cast<std::size_t>(width * height), 0xABCDEF);
    // Copies from the target only inside the presented area. What was drawn outside it stays
    // unseen here, as it would on a real screen.
    frame.emplace(Canvas(target.renderer, target.surface, [this](const PixelRect& area) {
      presented.push_back(area);
      const auto pixels = PixelsOf(target.surface);
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) screen[Index(x, y)] = pixels[Index(x, y)];
    }));
  }

  // The order PixelsOf uses, as the target is exactly the window's width.
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * width + x); }

  // The scene as a frame of its own would show it, drawn whole.
  std::vector<std::uint32_t> Expected(const Scene& scene) {
    // A new recorder has no earlier frame to compare with, so it must draw everything; its picture
    // cannot inherit a mistake from the frames before.
    Target fresh;
    FrameRecorder whole{Canvas(fresh.renderer, fresh.surface)};
    Draw(whole, *font.font, scene);
    EXPECT_EQ(whole.Present(), Outcome::whole);
    return PixelsOf(fresh.surface);
  }

  Outcome Show(const Scene& scene) {
    // Leaves only the areas of this one frame in the list.
    presented.clear();
    Draw(*frame, *font.font, scene);
    return frame->Present();
  }

  Target target;
  GameFont font;
  // Declared after the target and the font, so it is destroyed before them; its canvas uses the
  // target's renderer and surface.
  std::optional<FrameRecorder> frame;
  std::vector<std::uint32_t> screen;  // only what was presented
  std::vector<PixelRect> presented;   // by the last frame
};

struct Step {
  const char* change;
  Scene scene;
  Outcome outcome;
};

// The steps share one recorder, so each outcome is relative to the row above it, not to the start
// scene. That is why the start scene recurs: going back has to erase what the step before had
// added.
TEST_F(Presenting, TheScreenShowsEachFrameExactlyWhateverChanged) {
  const Scene start;
  // Each change is applied to a new copy of the start scene, so changes do not add up from row to
  // row.
  auto with = [&](auto change) {
    Scene scene = start;
    change(scene);
    return scene;
  };
  // Lines far longer than the window: only their visible glyphs are drawn,
  // and only there can they change the screen.
  const kit::Text pastTheEdge = u"Level: " + Repeated(u"W", 3000);
  const Step steps[] = {
      {"the first frame", start, Outcome::whole},
      {"the same again", start, Outcome::unchanged},
      {"the time bar one pixel shorter", with([](Scene& s) { s.barEnd = 599; }), Outcome::partial},
      {"the button hovered", with([](Scene& s) { s.hovered = true; }), Outcome::partial},
      {"no longer hovered", start, Outcome::partial},
      {"a shorter text: its tail must go", with([](Scene& s) { s.word = u"Level:"; }), Outcome::partial},
      {"back to the longer text", start, Outcome::partial},
      {"the big line moved by a fraction of a pixel", with([](Scene& s) { s.bigX = 140.4f; }), Outcome::partial},
      {"the big line moved by whole pixels", with([](Scene& s) { s.bigX = 150; }), Outcome::partial},
      {"another ink", with([](Scene& s) {
         s.ink = {200, 30, 77, 255};
       }),
       Outcome::partial},
      {"a slanted wide line appears", with([](Scene& s) { s.slantedLine = true; }), Outcome::partial},
      {"and goes", start, Outcome::partial},
      {"another paper", with([](Scene& s) {
         s.paper = {10, 20, 30, 255};
       }),
       Outcome::partial},
      {"the same again", with([](Scene& s) {
         s.paper = {10, 20, 30, 255};
       }),
       Outcome::unchanged},
      {"white paper again", start, Outcome::partial},
      {"a word running far past the right edge", with([&](Scene& s) { s.word = pastTheEdge; }), Outcome::partial},
      {"its unseen end changed", with([&](Scene& s) {
         // Only the last of some three thousand letters differs, far beyond the edge. The recorder
         // still has to notice that the text is another, and the picture must stay the same.
         s.word = pastTheEdge;
         s.word.back() = u'i';
       }),
       Outcome::partial},
      {"back to the short word", start, Outcome::partial},
      {"a big line from far left to far right", with([&](Scene& s) {
         // Begins 20000 pixels left of the window and ends far right of it, so the visible glyphs
         // come from the middle of the text.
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
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    EXPECT_EQ(Show(step.scene), step.outcome);
    // Checked for unchanged frames too: a change wrongly taken for none would leave the old
    // picture here.
    EXPECT_EQ(screen, Expected(step.scene));
    if (step.outcome == Outcome::unchanged) {
      EXPECT_TRUE(presented.empty());
    }
  }
}

// Telling texts apart by address and length would call all these frames unchanged; only a look at
// the content finds the edits.
TEST_F(Presenting, ALongLineChangedInPlaceIsSeenWhereverItChanged) {
  // One buffer throughout, as the game keeps a name: the same place and
  // length every frame, whatever it holds.
  Scene scene;
  scene.big = Repeated(u"Mann ", 3000);
  scene.bigX = 0;
  const struct {
    const char* change;
    // Index into "Mann " repeated, five units a word: 1 and 6 are the "a" of the first two words,
    // and 14000 is an "M" far off the window.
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
    // Edits stay in the text, so the later frames still hold the ones at 6 and 14000 after the
    // first letter is back.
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
  // Kept so that the pixel can be put back before the whole picture is compared.
  const std::uint32_t paper = corner[0];
  // Written behind the recorder's back. It survives only if the next frame neither clears nor
  // redraws the top row.
  corner[0] = 0x123456;

  // The old bar and the new one.
  scene.barEnd = 599;
  EXPECT_EQ(Show(scene), Outcome::partial);
  ASSERT_EQ(presented.size(), 1u);
  // The area reaches to 600 although the new bar ends at 599: column 599 has to turn back into
  // paper.
  EXPECT_EQ(presented[0], (PixelRect{0, 338, 600, 340}));
  EXPECT_EQ(corner[0], 0x123456u);

  // The surface holds again what the recorder drew, so the marker cannot get into the comparison
  // below.
  corner[0] = paper;
  scene.hovered = true;
  EXPECT_EQ(Show(scene), Outcome::partial);
  ASSERT_EQ(presented.size(), 1u);
  // From the first line that differs on, all of the frame's drawings count
  // as changed: the outlines and the bar below them.
  EXPECT_GE(presented[0].top, 154);
  EXPECT_EQ(screen, Expected(scene));
}

// The second frame repeats the first and would otherwise be unchanged. The last one shows that a
// repaint request is used up by a single frame.
TEST_F(Presenting, ARepaintDrawsAndPresentsTheWholeFrameChangedOrNot) {
  const Scene scene;
  Show(scene);
  frame->Repaint();
  EXPECT_EQ(Show(scene), Outcome::whole);
  // One area covering the whole window, not several pieces.
  EXPECT_EQ(presented, std::vector<PixelRect>{PixelRect({0, 0, width, height})});
  EXPECT_EQ(Show(scene), Outcome::unchanged);
}

TEST_F(Presenting, AFrameReadBeforeItIsPresentedIsStillPresentedWhole) {
  Scene scene;
  Show(scene);
  // Read back half-way (ReadFrame draws what is recorded so far), then
  // drawn on and presented.
  scene.word = u"Level: 6";
  frame->Clear(scene.paper);
  frame->Text(*font.font, u"something else", 10, 10, {1, 1}, 0, inkBlack);
  // Puts "something else" on the surface, though that is never presented. An area worked out
  // against the last presented frame could miss those pixels, hence the whole frame expected
  // below.
  frame->DrawSoFar();
  presented.clear();
  // Starts with a Clear, so the half-drawn content must not show in the result.
  Draw(*frame, *font.font, scene);
  EXPECT_EQ(frame->Present(), Outcome::whole);
  EXPECT_EQ(screen, Expected(scene));
}

// --- The real window (dummy driver): each present saved as a picture -----------------

class WindowPresents : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The dummy driver saves every frame presented to the window, as
    // SDL_window<id>-<n>.bmp in the working directory.
    previous_ = std::filesystem::current_path();
    // The process id keeps test processes running at the same time from counting each other's
    // pictures.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("presents-" + std::to_string(getpid()));
    // A folder left by an earlier run with the same process id would spoil the count.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The working directory belongs to the whole process, so TearDown has to put it back, and does
    // so before deleting the folder.
    std::filesystem::current_path(folder_);
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Counts all pictures since SetUp, so a test compares the number before and after a frame.
  int Presents() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      count += entry.path().extension() == ".bmp" ? 1 : 0;
    return count;
  }

  // Goes through the kit's own drawing calls, ending with the Flip that may present. Two calls
  // with the same barEnd make the same frame; another value makes a different one.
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

// Frame() is called between the equal frames, so this also checks that reading a finished frame
// back does not cause another present. The last frame, one pixel different, shows that presenting
// has not simply stopped.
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
  // The same frame is drawn after every event, so a new picture can come only from the event.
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
    // Taken anew for each case, as the pictures add up over the loop.
    const int before = Presents();
    PushWindowEvent(c.event);
    // The event has to be handled before the frame is drawn, or that frame would still count as
    // unchanged.
    kit.HandleEvents();
    DrawAFrame();
    EXPECT_EQ(Presents(), before + (c.repaints ? 1 : 0));
  }
  // Another window's exposure is not this one's.
  const int before = Presents();
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // An id that differs from the main window's; the event type alone would ask for a repaint.
  event.window.windowID = SDL_GetWindowID(kit.Window()) + 100;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  kit.HandleEvent(event);
  DrawAFrame();
  EXPECT_EQ(Presents(), before);
}

// --- The canvas draws what SDL draws ---------------------------------------------

struct TextCase {
  // Position, scale and inks for one comparison. The members with defaults come last, so a case
  // can leave them out.
  const char* name;
  float x, y;
  kit::Scale scale;
  SDL_Color ink;
  bool smooth = true;
  SDL_Color paper = paperWhite;
  int repeat = 1;  // each line this many times over: far wider than the window
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CanvasText : public ::testing::TestWithParam<TextCase> {};

// Both on the same paper: SDL's renderer drawing the glyph textures, and the
// canvas blending the coverage itself; overlapping glyphs blend on glyphs.
TEST_P(CanvasText, IsPixelForPixelWhatSdlDraws) {
  const TextCase& c = GetParam();
  // One each: a glyph's texture belongs to the renderer that made it.
  GameFont font(c.smooth), canvasFont(c.smooth);
  ASSERT_TRUE(font.font && canvasFont.font) << "no Arial or metric-compatible font (fonts-liberation2)";
  const kit::Text lines[] = {Repeated(u"Hello, World! 7Down ÖÄÜ öäü ß", c.repeat),
                             Repeated(u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C", c.repeat), Repeated(u"WWWWW", c.repeat)};
  Target sdl, canvas;
  ASSERT_TRUE(sdl.renderer && canvas.renderer) << SDL_GetError();
  const Uint32 paper = SDL_MapRGB(sdl.surface->format, c.paper.r, c.paper.g, c.paper.b);
  // Fills the surface directly, while the canvas clears its own paper; both must start from the
  // same colour for the blending to agree.
  SDL_FillRect(sdl.surface, nullptr, paper);
  // The lines are 9 pixels apart at scale one, half the font's size of 18, so each overlaps the
  // one before.
  for (int i = 0; i < 3; ++i)
    font.font->Draw(sdl.renderer, lines[i], c.x, c.y + 9.0f * i * c.scale.y, c.scale, 0, c.ink);
  // The renderer may hold its drawing commands back; only after the flush are the pixels on the
  // surface to be read.
  SDL_RenderFlush(sdl.renderer);

  Canvas drawn(canvas.renderer, canvas.surface);
  ASSERT_TRUE(drawn.Begin({0, 0, width, height}));
  ASSERT_TRUE(drawn.Direct());
  drawn.Clear(c.paper);
  for (int i = 0; i < 3; ++i)
    canvasFont.font->Draw(drawn, lines[i], c.x, c.y + 9.0f * i * c.scale.y, c.scale, 0, c.ink);
  drawn.Finish();

  const auto expected = PixelsOf(sdl.surface);
  const auto actual = PixelsOf(canvas.surface);
  // At least one pixel must differ from the top left one. Two blank pictures would otherwise pass
  // as equal.
  ASSERT_NE(std::count(expected.begin(), expected.end(), expected[0]), static_cast<long>(expected.size()))
      << "nothing was drawn";
  int differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The count goes up for each differing pixel, but only the first three are reported, which
    // keeps a failure readable.
    if (expected[i] != actual[i] && ++differing <= 3)
      ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": SDL " << std::hex << expected[i] << ", canvas "
                    << actual[i];
  }
  EXPECT_EQ(differing, 0);
}

// A negative horizontal scale makes the text run leftwards from x, so the long mirrored case
// starts at 2200, right of the window, and crosses it. The fractional positions and the scale of
// one and a half put glyph edges between pixels, where rounding has to agree with SDL's.
INSTANTIATE_TEST_SUITE_P(
    , CanvasText,
    ::testing::Values(TextCase{"BlackAtScaleOne", 10, 20, {1, 1}, inkBlack},
                      TextCase{"GreyAtScaleTwoSmoothed", 10, 20, {2, 2}, inkGrey},
                      TextCase{"WhiteOnColouredPaper", 10, 20, {1, 1}, paperWhite, true, {40, 90, 160, 255}},
                      TextCase{"WhiteAtScaleTwo", 10, 20, {2, 2}, paperWhite, true, {40, 90, 160, 255}},
                      TextCase{"ColouredInk", 10, 20, {1, 1}, {200, 30, 77, 255}},
                      TextCase{"AtFractionsOfAPixel", 10.6f, 20.4f, {1, 1}, inkBlack},
                      TextCase{"ScaledByOneAndAHalf", 10.5f, 20, {1.5f, 1.5f}, inkGrey},
                      TextCase{"CutByTheLeftAndTopEdges", -25.5f, -7, {2, 2}, inkBlack},
                      TextCase{"CutByTheRightEdge", 600, 100, {2, 2}, inkGrey},
                      TextCase{"UnsmoothedAtScaleTwo", 10, 20, {2, 2}, inkBlack, false},
                      TextCase{"Mirrored", 400, 20, {-1, 1}, inkBlack},
                      TextCase{"LongPastBothEdges", -1500.5f, 20, {1, 1}, inkBlack, true, paperWhite, 20},
                      TextCase{"LongAtScaleTwoPastBothEdges", -3001, 20, {2, 2}, inkGrey, true, paperWhite, 20},
                      TextCase{"LongMirroredPastBothEdges", 2200, 20, {-1, 1}, inkBlack, true, paperWhite, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdltest
