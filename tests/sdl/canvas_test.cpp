// The canvas blends text straight into the pixels: pixel for pixel what SDL's
// own renderer draws from the glyph textures.
#include "kit/sdl/canvas.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "kit/sdl/icons.h"
#include "offscreen.h"

namespace sdltest {
namespace {

using kit::sdl::Canvas;

constexpr SDL_Color paperWhite{255, 255, 255, 255};
constexpr SDL_Color inkBlack{0, 0, 0, 255};
constexpr SDL_Color inkGrey{128, 128, 128, 255};

// One way of drawing the three lines. The cases fill the fields by position, so setting a late one
// such as factor means spelling out those before it.
struct TextCase {
  const char* name;
  float x, y;
  kit::Scale scale;
  SDL_Color ink;
  bool smooth = true;
  SDL_Color paper = paperWhite;
  int repeat = 1;  // each line this many times over: far wider than the window
  int factor = 1;  // the target's pixels per game pixel, the glyphs of that size
};

// GoogleTest finds this by argument type and prints the case's name instead of its bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CanvasText : public ::testing::TestWithParam<TextCase> {};

// Both on the same paper: SDL's renderer drawing the glyph textures, and the
// canvas blending the coverage itself; overlapping glyphs blend on glyphs.
TEST_P(CanvasText, IsPixelForPixelWhatSdlDraws) {
  const TextCase& c = GetParam();
  // One each: a glyph's texture belongs to the renderer that made it.
  GameFont font(c.smooth), canvasFont(c.smooth);
  // Without a font both sides would have nothing to compare, so the test stops here with the
  // likely cause.
  ASSERT_TRUE(font.font && canvasFont.font) << "no Arial or metric-compatible font (fonts-liberation2)";
  const kit::Text lines[] = {Repeated(u"Hello, World! 7Down ÖÄÜ öäü ß", c.repeat),
                             Repeated(u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C", c.repeat), Repeated(u"WWWWW", c.repeat)};
  Target sdl, canvas;
  ASSERT_TRUE(sdl.renderer && canvas.renderer) << SDL_GetError();
  // Glyph images of another size are needed only above factor one; otherwise both pointers stay
  // null. The draws get raw pointers, so these owners must outlive them.
  const auto images = c.factor > 1 ? font.AtScale(c.factor) : nullptr;
  const auto canvasImages = c.factor > 1 ? canvasFont.AtScale(c.factor) : nullptr;
  const Uint32 paper = SDL_MapRGB(sdl.surface->format, c.paper.r, c.paper.g, c.paper.b);
  SDL_FillRect(sdl.surface, nullptr, paper);
  // Lines start 9 pixels apart, times the vertical scale: from y = 20 at scale one they start at
  // 20, 29 and 38, at scale two at 20, 38 and 56. Where they overlap, the later line blends over
  // the earlier. The canvas loop must use the same positions.
  for (int i = 0; i < 3; ++i)
    font.font->Draw(sdl.renderer, lines[i], c.x, c.y + 9.0f * i * c.scale.y, c.scale, 0, c.ink,
                    {c.factor, images.get()});
  // SDL's renderer may queue its drawing. The flush brings it into the surface before the pixels
  // are read directly.
  SDL_RenderFlush(sdl.renderer);

  Canvas drawn(canvas.surface);
  drawn.SetScale(c.factor);
  ASSERT_TRUE(drawn.Begin({0, 0, width, height}));
  drawn.Clear(c.paper);
  for (int i = 0; i < 3; ++i)
    canvasFont.font->Draw(drawn, lines[i], c.x, c.y + 9.0f * i * c.scale.y, c.scale, 0, c.ink, canvasImages.get());
  drawn.Finish();

  const auto expected = PixelsOf(sdl.surface);
  const auto actual = PixelsOf(canvas.surface);
  // Two blank images would agree too. If every pixel equals the first, SDL drew nothing visible
  // and the comparison would prove nothing.
  ASSERT_NE(std::count(expected.begin(), expected.end(), expected[0]), static_cast<long>(expected.size()))
      << "nothing was drawn";
  int differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The increment runs only for unequal pixels, so differing counts them all while just the
    // first three are reported. Index 2 * width + 5 is printed as 5,2.
    if (expected[i] != actual[i] && ++differing <= 3)
      ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": SDL " << std::hex << expected[i] << ", canvas "
                    << actual[i];
  }
  EXPECT_EQ(differing, 0);
}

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
                      TextCase{"LongMirroredPastBothEdges", 2200, 20, {-1, 1}, inkBlack, true, paperWhite, 20},
                      TextCase{"AtTwiceTheGamesPixels", 10, 20, {1, 1}, inkBlack, true, paperWhite, 1, 2},
                      TextCase{"GreyAtScaleTwoAtTwiceTheGamesPixels", 10, 20, {2, 2}, inkGrey, true, paperWhite, 1, 2},
                      TextCase{
                          "AtThriceTheGamesPixelsCutByTheEdges", -20, -5, {1, 1}, inkGrey, true, paperWhite, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture laid by its alpha is what SDL's blit of it gives on the
// desktop's layout, and the same colours on the page's (red and blue
// swapped), where SDL's own blit would round otherwise.
TEST(CanvasPicture, IsWhatSdlBlitsOnTheDesktopInEitherLayout) {
  // Every alpha, under colours spread over the cube.
  std::vector<std::uint32_t> ramp(256 * 8);
  // Laid out 256 wide, the column is the alpha and the eight rows repeat it under other colours: i
  // = 257 is alpha 1 in the second row. The product wraps at 32 bits and its low 24 bits are the
  // colour, so i = 1 gives 0x013779B1.
  for (std::uint32_t i = 0; i < ramp.size(); ++i) ramp[i] = (i % 256) << 24 | ((i * 2654435761u) & 0xFFFFFFu);
  const struct {
    const char* name;
    std::vector<std::uint32_t> pixels;
    int side;  // its width
    SDL_Point at;
    SDL_Color paper;
  } cases[] = {
      {"every alpha on white", ramp, 256, {10, 10}, paperWhite},
      {"every alpha on blue", ramp, 256, {10, 10}, {40, 90, 160, 255}},
      {"the warning icon at twice its size, cut by the left and top edges",
       kit::sdl::RasteriseIcon(kit::sdl::Icon::warning, 64),
       64,
       {-20, -9},
       paperWhite},
      {"the error icon on grey, cut by the right and bottom edges",
       kit::sdl::RasteriseIcon(kit::sdl::Icon::error, 32),
       32,
       {700, 320},
       inkGrey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Relies on whole rows: the ramp's 2048 pixels at side 256 give 8.
    const int rows = static_cast<int>(c.pixels.size()) / c.side;
    Target sdl;
    ASSERT_TRUE(sdl.surface) << SDL_GetError();
    SDL_FillRect(sdl.surface, nullptr, SDL_MapRGB(sdl.surface->format, c.paper.r, c.paper.g, c.paper.b));
    // SDL uses these pixels in place, without a copy, so c.pixels must outlive the surface. The
    // cast is needed because SDL takes a non-const pointer; the blit only reads from it. The pitch
    // is in bytes, four per pixel: 1024 for the ramp.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(c.pixels.data()), c.side, rows,
                                                              32, c.side * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(picture) << SDL_GetError();
    // Blending weighs the picture against the paper by its alpha; a plain copy would ignore the
    // paper.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_Rect at{c.at.x, c.at.y, c.side, rows};
    // SDL writes the clipped rectangle back into at, so for a picture cut by an edge it no longer
    // holds the original position. The canvas below therefore starts from c.at.
    SDL_BlitSurface(picture, nullptr, sdl.surface, &at);
    SDL_FreeSurface(picture);
    const auto expected = PixelsOf(sdl.surface);

    // Both layouts are held against the one expected image, which SDL blitted once per case.
    for (const Uint32 layout : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
      SCOPED_TRACE(SDL_GetPixelFormatName(layout));
      Target canvas(layout);
      Canvas drawn(canvas.surface);
      ASSERT_TRUE(drawn.Begin({0, 0, width, height}));
      drawn.Clear(c.paper);
      // The target is given by its edges, not by its size: the ramp at 10,10 becomes {10, 10, 266,
      // 18}.
      drawn.Picture(c.pixels, {c.at.x, c.at.y, c.at.x + c.side, c.at.y + rows});
      drawn.Finish();
      // Brings both layouts to the same channel order, so that pixels compare as plain numbers.
      // With eight bits per colour on either side, the conversion moves channels and rounds
      // nothing.
      SDL_Surface* shown = SDL_ConvertSurfaceFormat(canvas.surface, SDL_PIXELFORMAT_RGB888, 0);
      ASSERT_TRUE(shown) << SDL_GetError();
      const auto actual = PixelsOf(shown);
      SDL_FreeSurface(shown);
      // Starts anew for each layout, so a failure in one does not use up the other's three
      // reports.
      int differing = 0;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i] && ++differing <= 3)
          ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": SDL " << std::hex << expected[i]
                        << ", canvas " << actual[i];
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
}  // namespace sdltest
