// The message box's parts that need no window: its icons and its layout.
#include "kit/sdl/box_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/sdl/icons.h"

namespace {

using kit::sdl::Icon;

// Alpha sits in the top byte, so 0xFF000000 | colour, as compared below, is that colour fully
// opaque.
std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }
std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

struct IconCase {
  Icon icon;
  const char* name;
  std::uint32_t fill;  // the disc or the triangle
  std::uint32_t mark;  // the "i" or the "!"
  // Points in the unit square well inside the fill and the mark.
  double fillX, fillY, markX, markY;
};

// The information fill is probed at the top centre, clear of the "i", and the warning fill at the
// lower left, beside the "!".
const IconCase iconCases[] = {
    {Icon::information, "information", kit::sdl::informationBlue, 0xFFFFFF, 0.5, 0.15, 0.5, 0.6},
    {Icon::warning, "warning", kit::sdl::warningAmber, kit::sdl::warningMark, 0.3, 0.8, 0.5, 0.5},
};

TEST(BoxIcons, AreTheirColoursWithSoftEdgesOnATransparentGroundAtAnySize) {
  for (const auto& c : iconCases) {
    for (const int size : {32, 48, 64}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
      const auto pixels = kit::sdl::RasteriseIcon(c.icon, size);
      // An ASSERT, because the lookups below index by size and would run past a shorter vector.
      ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
      // Scales a point of the unit square and truncates to a pixel: (0.5, 0.15) at size 32 is
      // column 16, row 4, index 144.
      auto at = [&](double x, double y) {
        return pixels[static_cast<std::size_t>(static_cast<int>(y * size) * size + static_cast<int>(x * size))];
      };
      EXPECT_EQ(at(c.fillX, c.fillY), 0xFF000000 | c.fill);
      EXPECT_EQ(at(c.markX, c.markY), 0xFF000000 | c.mark);
      // Top left, top right and bottom right; the symmetry check below covers the fourth corner.
      for (const auto corner : {pixels.front(), pixels[size - 1], pixels.back()}) EXPECT_EQ(Alpha(corner), 0u);
      // Anti-aliased: the outline has partly covered pixels, and they keep
      // the shape's colours rather than fading to black.
      const auto soft =
          std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return Alpha(p) > 0 && Alpha(p) < 255; });
      EXPECT_GT(soft, size);
      for (const auto pixel : pixels) {
        // Faint edge pixels are where fading to black would show most, so their red must stay
        // above 0x10.
        if (Alpha(pixel) > 0 && Alpha(pixel) < 64) {
          EXPECT_GT(Rgb(pixel) & 0xFF0000, 0x100000u) << std::hex << pixel;
        }
      }
      // Both shapes are symmetric about the vertical centre line.
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size / 2; ++x)
          ASSERT_EQ(pixels[static_cast<std::size_t>(y * size + x)],
                    pixels[static_cast<std::size_t>(y * size + size - 1 - x)])
              << x << "," << y;
    }
  }
}

TEST(BoxLayout, KeepsEverythingInsideApartAndTheButtonsCentredBelowTheText) {
  // Lines and labels are widths in pixels. The layout works from measurements alone, so these
  // cases need no font.
  const struct {
    const char* name;
    std::vector<int> lines;
    std::vector<int> labels;
  } cases[] = {
      {"one short line, OK", {60}, {20}},
      {"one short line, OK and Abbrechen", {60}, {20, 85}},
      {"an empty text", {0}, {20}},
      {"three lines, the middle one long", {45, 450, 90}, {20}},
      {"ten lines", std::vector<int>(10, 100), {20, 85}},
      {"labels wider than the text", {10}, {300, 300}},
  };
  constexpr int lineHeight = 21;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = kit::sdl::LayOutBox(c.lines, lineHeight, c.labels);
    // Needs at least one line, which is why the empty text is given as a single line of width 0.
    const int textWidth = *std::max_element(c.lines.begin(), c.lines.end());
    const int textBottom = layout.text.y + static_cast<int>(c.lines.size()) * lineHeight;
    const SDL_Rect& icon = layout.icon;
    EXPECT_EQ(icon.w, kit::sdl::boxIconSize);
    EXPECT_GE(icon.x, 0);
    EXPECT_GE(icon.y, 0);
    EXPECT_GE(layout.text.x, icon.x + icon.w) << "text over the icon";
    EXPECT_LE(layout.text.x + textWidth, layout.width - kit::sdl::boxMargin) << "text out of the box";
    ASSERT_EQ(layout.buttons.size(), c.labels.size());
    // The first column the next button may start at; it begins at the box's left edge.
    int left = 0;
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
      const SDL_Rect& b = layout.buttons[i];
      EXPECT_GE(b.x, left) << "button " << i << " overlaps its neighbour or the edge";
      EXPECT_GE(b.w, c.labels[i] + 8) << "label " << i << " does not fit";
      EXPECT_GT(b.y, std::max(textBottom, icon.y + icon.h)) << "button " << i << " over the text or icon";
      EXPECT_LT(b.y + b.h, layout.height);
      // The extra one demands a free column between neighbours: a button at x 40, 80 wide, lets
      // the next start at 121 or later.
      left = b.x + b.w + 1;
    }
    // Here left is one beyond the last button's end, so at least two columns stay free on its
    // right.
    EXPECT_LT(left, layout.width);
    // The middle of the whole row, from the first button's left to the last one's right. The
    // tolerance of 1 absorbs the halving of odd widths, such as 301 to 150.
    const int rowCentre = (layout.buttons.front().x + layout.buttons.back().x + layout.buttons.back().w) / 2;
    EXPECT_NEAR(rowCentre, layout.width / 2, 1);
  }
}

// With an icon 32 high and lines of 21, a single line starts (32 - 21) / 2 = 5 pixels below the
// icon's top. Three lines take 63, which is 31 more than the icon, and the box has to grow by just
// that.
TEST(BoxLayout, SetsOneLineLevelWithTheIconAndMoreLinesFromItsTop) {
  const auto one = kit::sdl::LayOutBox({100}, 21, {20});
  const auto three = kit::sdl::LayOutBox({100, 100, 100}, 21, {20});
  EXPECT_EQ(one.text.y, one.icon.y + (32 - 21) / 2);
  EXPECT_EQ(three.text.y, three.icon.y);
  // Two more lines make the box two lines taller than the icon needs.
  EXPECT_EQ(three.height - one.height, 3 * 21 - 32);
}

// A text with n breaks gives n + 1 lines. Nothing is dropped: the empty text is one empty line,
// and a break at the end leaves an empty last line.
TEST(BoxText, IsCutAtEachLineBreak) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {u""}},          {u"Richtig!", {u"Richtig!"}}, {u"(^.^)\nDoch!\nAlles", {u"(^.^)", u"Doch!", u"Alles"}},
      {u"a\n", {u"a", u""}}, {u"\n\n", {u"", u"", u""}},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::sdl::SplitLines(c.text), c.lines) << c.text.size();
}

}  // namespace
