// A glyph stretched by the kit is, byte for byte, what SDL's own stretch of
// the same white texture gives here (its SSE2 path, the desktop's): the
// page, whose SDL has no SSE2, then draws the desktop's pixels too.
#include "kit/sdl/coverage_stretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sdltest {
namespace {

struct StretchCase {
  const char* name;
  int width, height, toWidth, toHeight;
};

// Coverage with runs of nothing and of everything, and the grey between.
std::vector<std::uint8_t> Coverage(int width, int height) {
  std::vector<std::uint8_t> coverage;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int value = (x * 73 + y * 151 + x * y * 29) % 384;
      coverage.push_back(static_cast<std::uint8_t>(value < 64 ? 0 : value > 318 ? 255 : value - 64));
    }
  return coverage;
}

std::vector<std::uint8_t> StretchedBySdl(const std::vector<std::uint8_t>& coverage, const StretchCase& c) {
  std::vector<Uint32> pixels;
  for (std::uint8_t alpha : coverage) pixels.push_back((Uint32{alpha} << 24) | 0xFFFFFFu);
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.width, c.height, 32, c.width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, c.toWidth, c.toHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<std::uint8_t> alpha;
  if (source && stretched && SDL_SoftStretchLinear(source, nullptr, stretched, nullptr) == 0) {
    for (int y = 0; y < c.toHeight; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(stretched->pixels) + y * stretched->pitch);
      for (int x = 0; x < c.toWidth; ++x) alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
    }
  }
  SDL_FreeSurface(stretched);
  SDL_FreeSurface(source);
  return alpha;
}

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, IsSdlsByteForByte) {
  const StretchCase& c = GetParam();
  const std::vector<std::uint8_t> coverage = Coverage(c.width, c.height);
  const std::vector<std::uint8_t> expected = StretchedBySdl(coverage, c);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.toWidth) * c.toHeight) << SDL_GetError();
  EXPECT_EQ(kit::sdl::StretchCoverage(coverage, c.width, c.height, c.toWidth, c.toHeight), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Stretch,
                         ::testing::Values(
                             // The game's text at draw scale 2, at scale 1 and from the 36-px
                             // font at scale 2; a third size; sizes that do not divide.
                             StretchCase{"Twice", 12, 17, 24, 34}, StretchCase{"TwiceLarge", 40, 52, 80, 104},
                             StretchCase{"ThreeTimes", 11, 13, 33, 39}, StretchCase{"Uneven", 7, 13, 15, 27},
                             StretchCase{"Smaller", 20, 23, 9, 11}, StretchCase{"WideOnly", 9, 9, 31, 9},
                             // A glyph a pixel wide or high has no second pixel to blend with.
                             StretchCase{"OnePixelWide", 1, 14, 2, 28}, StretchCase{"OnePixelHigh", 10, 1, 20, 3},
                             StretchCase{"OnePixel", 1, 1, 3, 3}, StretchCase{"ToOnePixel", 6, 5, 1, 1}),
                         [](const ::testing::TestParamInfo<StretchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sdltest
