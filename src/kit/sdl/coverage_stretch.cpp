#include "kit/sdl/coverage_stretch.h"

#include <cstddef>

namespace kit::sdl {
namespace {

constexpr int precision = 7;
constexpr int whole = 1 << precision;

// Where one target pixel samples its axis: the first of two neighbouring
// source pixels and the weight of the second, in 16.16 fixed point from the
// pixel centres, as SDL (after pixman) steps it. Before the first centre
// and past the last the edge pixel counts alone.
struct Sample {
  int index = 0;
  int weight = 0;
};

std::vector<Sample> SamplesOf(int from, int to) {
  const auto step = static_cast<int>((static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to));
  // The first centre: step / 2, rounded as SDL rounds it, less half a pixel.
  const int first = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  std::vector<Sample> samples(static_cast<std::size_t>(to));
  int position = first;
  for (Sample& sample : samples) {
    const auto index = static_cast<int>(static_cast<std::uint32_t>(position) >> 16);
    if (position < 0) {
      sample = {0, 0};
    } else if (index > from - 2) {
      sample = {from - 1, 0};
    } else {
      sample = {index, (position >> (16 - precision)) & (whole - 1)};
    }
    position += step;
  }
  return samples;
}

}  // namespace

std::vector<std::uint8_t> StretchCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int toWidth,
                                          int toHeight) {
  const std::vector<Sample> columns = SamplesOf(width, toWidth);
  const std::vector<Sample> rows = SamplesOf(height, toHeight);
  std::vector<std::uint8_t> stretched(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight));
  std::vector<int> between(static_cast<std::size_t>(width));  // a source row, interpolated down, kept unrounded
  std::uint8_t* out = stretched.data();
  for (const Sample& row : rows) {
    const std::uint8_t* upper = coverage.data() + static_cast<std::size_t>(row.index) * width;
    const std::uint8_t* lower = row.weight == 0 ? upper : upper + width;
    for (int x = 0; x < width; ++x)
      between[static_cast<std::size_t>(x)] = upper[x] * (whole - row.weight) + lower[x] * row.weight;
    for (const Sample& column : columns) {
      const int left = between[static_cast<std::size_t>(column.index)];
      const int right = column.weight == 0 ? 0 : between[static_cast<std::size_t>(column.index) + 1];
      *out++ = static_cast<std::uint8_t>((left * (whole - column.weight) + right * column.weight) >> (2 * precision));
    }
  }
  return stretched;
}

}  // namespace kit::sdl
