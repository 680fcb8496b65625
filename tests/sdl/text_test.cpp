// Text in the TrueType font the game asks for (found through fontconfig:
// Liberation Sans here) and in the built-in font.
#include "kit/text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/sdl/builtin_glyph_lookup.h"
#include "kit/sdl/glyph_font.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using kit::Text;

// What the game asks for when windir is unset.
constexpr char16_t arialWithoutWindir[] = u"\\fonts\\Arial.ttf";

class TrueTypeText : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    font = kit.LoadTrueTypeFont(arialWithoutWindir, 18, kit::fontStyle::smooth);
    ASSERT_NE(font, kit::noFont) << "no Arial or metric-compatible font (fonts-liberation2)";
    kit.UseFont(font);
    Paper();
  }

  InkBox DrawnBox(const Text& text, float x, float y) {
    Paper();
    kit.DrawTextAt(text, x, y);
    return BoxOf(Ink());
  }

  kit::Font font = kit::noFont;
};

TEST_F(TrueTypeText, HasTheMetricsOfArialAt18Pixels) {
  const struct {
    Text text;
    int width;
  } cases[] = {
      {u"A", 12}, {u"a", 10}, {u"W", 17}, {u"i", 4}, {u"0", 10},
      {u" ", 5},  {u"Ö", 14}, {u"ö", 10}, {u"", 0},  {u"Hello, World! 7Down", 164},
  };
  for (const auto& c : cases) EXPECT_EQ(kit.MeasureTextWidth(c.text), c.width) << kit::ToUtf8(c.text);
  for (const Text text : {u"", u"x", u"Wg\nÖ"}) EXPECT_EQ(kit.MeasureTextHeight(text), 21);
}

TEST_F(TrueTypeText, SitsOnTheBaselineOneAscentBelowItsTopEdge) {
  // H has no descender: its lowest ink is the row above the baseline.
  const InkBox box = DrawnBox(u"H", 100, 50);
  EXPECT_EQ(box.bottom, 50 + 17 - 1);
  EXPECT_GE(box.left, 100);
  EXPECT_LE(box.right, 100 + kit.MeasureTextWidth(u"H"));
}

TEST_F(TrueTypeText, AtScaleTwoIsDrawnTwiceAsLargeAndMeasuredUnscaled) {
  const Text text = u"Hello, World! 7Down";
  const int measured = kit.MeasureTextWidth(text);
  const InkBox single = DrawnBox(text, 10, 20);
  kit.SetDrawScale(2, 2);
  EXPECT_EQ(kit.MeasureTextWidth(text), measured);
  EXPECT_EQ(kit.MeasureTextHeight(text), 21);
  const InkBox doubled = DrawnBox(text, 10, 20);
  kit.SetDrawScale(1, 1);
  // Smoothing may add a pixel of fringe on each side.
  EXPECT_NEAR(doubled.Width(), 2 * single.Width(), 3);
  EXPECT_NEAR(doubled.Height(), 2 * single.Height(), 3);
  EXPECT_NEAR(doubled.right - 10, 2 * (single.right - 10), 3);
  // The baseline moves with the scale too.
  EXPECT_NEAR(doubled.top - 20, 2 * (single.top - 20), 2);
  EXPECT_GT(doubled.right, 10 + measured + measured / 2);
}

// Aligned 2 x 2 blocks whose pixels are not all alike.
int MixedBlocks(const std::vector<std::uint32_t>& frame) {
  int mixed = 0;
  for (int y = 0; y + 1 < height; y += 2) {
    for (int x = 0; x + 1 < width; x += 2) {
      const auto at = [&](int dx, int dy) { return frame[static_cast<std::size_t>((y + dy) * width + x + dx)]; };
      if (at(0, 0) != at(1, 0) || at(0, 0) != at(0, 1) || at(0, 0) != at(1, 1)) ++mixed;
    }
  }
  return mixed;
}

TEST_F(TrueTypeText, IsFilteredWhenScaledOnlyInTheSmoothStyle) {
  // At an even position every glyph's image starts on an even pixel.
  const Text text = u"Hello, World! 7Down";
  kit.SetDrawScale(2, 2);
  kit.DrawTextAt(text, 10, 20);
  const int smooth = MixedBlocks(Frame());
  kit.UseFont(kit.LoadTrueTypeFont(arialWithoutWindir, 18, 0));
  Paper();
  kit.DrawTextAt(text, 10, 20);
  // Without filtering each pixel of the glyph is repeated 2 x 2; filtering
  // blends neighbours.
  EXPECT_EQ(MixedBlocks(Frame()), 0);
  EXPECT_GT(smooth, 100);
}

TEST_F(TrueTypeText, IsTintedNeverDarkerThanItsColour) {
  kit.SetColor(128, 128, 128);
  kit.DrawTextAt(u"Hello, World! 7Down", 10, 20);
  int darkest = 255;
  for (std::uint32_t pixel : Frame()) {
    const int r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    ASSERT_TRUE(r == g && g == b) << std::hex << pixel;
    darkest = std::min(darkest, r);
  }
  // Full coverage reaches the ink exactly; anti-aliased edges lie between.
  EXPECT_EQ(darkest, 128);
}

TEST_F(TrueTypeText, ACharacterWithoutAGlyphDrawsNothingAndTakesNoRoom) {
  // U+4E2D (a CJK ideograph) is not in the font.
  EXPECT_EQ(kit.MeasureTextWidth(u"A\u4E2DA"), kit.MeasureTextWidth(u"AA"));
  kit.DrawTextAt(u"A\u4E2DA", 10, 20);
  const auto with = Frame();
  Paper();
  kit.DrawTextAt(u"AA", 10, 20);
  EXPECT_EQ(with, Frame());
}

TEST_F(TrueTypeText, EachLoadIsItsOwnFontAndNoFontSelectsTheBuiltInOne) {
  const kit::Font second = kit.LoadTrueTypeFont(arialWithoutWindir, 12, 0);
  ASSERT_NE(second, kit::noFont);
  EXPECT_NE(second, font);
  kit.UseFont(second);
  EXPECT_LT(kit.MeasureTextHeight(u""), 21);
  kit.UseFont(kit::noFont);
  EXPECT_EQ(kit.MeasureTextHeight(u""), 16);
  kit.UseFont(font);
  EXPECT_EQ(kit.MeasureTextHeight(u""), 21);
  // An id no load gave measures and draws as the built-in font.
  kit.UseFont(second + 1);
  EXPECT_EQ(kit.MeasureTextWidth(u"Hello"), 40);
  Paper();
  kit.DrawTextAt(u"Hello", 10, 10);
  const auto unknown = Frame();
  kit.UseFont(kit::noFont);
  Paper();
  kit.DrawTextAt(u"Hello", 10, 10);
  EXPECT_EQ(unknown, Frame());
}

TEST_F(TrueTypeText, ALongLineIsMeasuredAnewWhenChangedInPlace) {
  // 'i' is 4 px wide, 'W' 17: one buffer, as the game keeps a name.
  Text line(5000, u'i');
  EXPECT_EQ(kit.MeasureTextWidth(line), 20000);
  const struct {
    std::size_t at;
    char16_t unit;
    int width;
  } edits[] = {{0, u'W', 20013}, {2500, u'W', 20026}, {4999, u'W', 20039}, {2500, u'i', 20026}, {0, u'\u4E2D', 20009}};
  for (const auto& edit : edits) {
    line[edit.at] = edit.unit;
    EXPECT_EQ(kit.MeasureTextWidth(line), edit.width) << edit.at;
    EXPECT_EQ(kit.MeasureTextWidth(Text(line)), edit.width) << "a copy, at " << edit.at;
  }
  // Shorter by one from the end, the same units before.
  EXPECT_EQ(kit.MeasureTextWidth(std::u16string_view(line).substr(0, 4999)), 20009 - 17);
}

TEST_F(TrueTypeText, LongSharedTextsAreMeasuredByWhatEachHolds) {
  // More of them than the font keeps measured: each new one is measured
  // anew, and one measured before still gives its own width.
  std::vector<kit::SharedText> lines;
  for (int count = 0; count < 20; ++count) {
    Text line(5000, u'i');
    line.replace(0, static_cast<std::size_t>(count), static_cast<std::size_t>(count), u'W');
    lines.emplace_back(std::move(line));
  }
  for (int round = 0; round < 2; ++round) {
    for (int count = 0; count < 20; ++count) {
      EXPECT_EQ(kit.MeasureTextWidth(lines[static_cast<std::size_t>(count)]), 20000 + 13 * count) << count;
    }
  }
  // A short one is not kept at all.
  EXPECT_EQ(kit.MeasureTextWidth(kit::SharedText(Text(u"WiW"))), 38);
}

using BuiltinText = WindowTest;

TEST_F(BuiltinText, IsUsedUntilAFontLoadsAndWhenNoneDoes) {
  EXPECT_EQ(kit.MeasureTextWidth(u"Hello"), 40);
  EXPECT_EQ(kit.MeasureTextHeight(u"Hello"), 16);
  // No such file, and fontconfig's stand-in is no metric twin of it.
  const kit::Font none = kit.LoadTrueTypeFont(u"/nonexistent/Zzyzx Grotesk.ttf", 18, kit::fontStyle::smooth);
  EXPECT_EQ(none, kit::noFont);
  kit.UseFont(none);
  EXPECT_EQ(kit.MeasureTextWidth(u"Spielen"), 56);
  EXPECT_EQ(kit.MeasureTextHeight(u""), 16);
}

TEST_F(BuiltinText, DrawsItsCellsAtTheTopLeftCorner) {
  Paper();
  kit.DrawTextAt(u"A~", 20, 30);
  Pixels expected;
  for (int cell = 0; cell < 2; ++cell) {
    const auto& rows = kit::sdl::builtinFontRows[static_cast<std::size_t>((cell == 0 ? 'A' : '~') - 32)];
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        if (rows[static_cast<std::size_t>(y)] & (0x80 >> x)) expected.insert({20 + 8 * cell + x, 30 + y});
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Ink(), expected);
}

// The cells drawn at (x, y), one row byte each, as the built-in font draws
// them: a cell's leftmost pixel in the top bit.
Pixels CellPixels(const kit::sdl::BuiltinGlyph& rows, int x, int y) {
  Pixels pixels;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[static_cast<std::size_t>(row)] & (0x80 >> column)) pixels.insert({x + column, y + row});
  return pixels;
}

TEST_F(BuiltinText, DrawsTheUmlautsOfTheConsoleFont) {
  // Lat15-VGA16's rows, as the console shows them.
  const struct {
    char16_t code;
    kit::sdl::BuiltinGlyph rows;
  } cells[] = {
      {u'ü', {0x00, 0x00, 0xcc, 0xcc, 0x00, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0x76, 0x00, 0x00, 0x00, 0x00}},
      {u'Ö', {0x6c, 0x6c, 0x00, 0x7c, 0xc6, 0xc6, 0xc6, 0xc6, 0xc6, 0xc6, 0xc6, 0x7c, 0x00, 0x00, 0x00, 0x00}},
      {u'ß', {0x00, 0x00, 0x3c, 0x66, 0x66, 0x66, 0x6c, 0x66, 0x66, 0x66, 0x66, 0xec, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& cell : cells) {
    // "Zurück" and its kind: the letter fourth, after three cells.
    const Text line = Text(u"Zur") + cell.code + u"ck";
    SCOPED_TRACE(kit::ToUtf8(line));
    EXPECT_EQ(kit.MeasureTextWidth(line), 48);
    Paper();
    kit.DrawTextAt(line, 100, 40);
    Pixels drawn;
    for (const auto& [x, y] : Ink())
      if (x >= 124 && x < 132) drawn.insert({x, y});
    EXPECT_EQ(drawn, CellPixels(cell.rows, 124, 40));
  }
}

TEST_F(BuiltinText, HasACellForEveryCharacterOfTheGamesTexts) {
  // Every character of the game's string literals, as its sources hold them.
  std::set<char16_t> codes;
  for (const char* folder : {"game", "riddles", "shell", "scores"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SEVENDOWN_SOURCE_DIR) / folder)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
      for (std::size_t at = source.find("u\""); at != std::string::npos; at = source.find("u\"", at)) {
        std::size_t end = at + 2;
        while (end < source.size() && source[end] != '"') end += source[end] == '\\' ? 2 : 1;
        for (const char16_t code : kit::FromUtf8(source.substr(at + 2, end - at - 2))) codes.insert(code);
        at = end + 1;
      }
    }
  }
  ASSERT_TRUE(codes.count(u'ü') && codes.count(u'ζ')) << "the game's texts were not found in " SEVENDOWN_SOURCE_DIR;
  // All in one line, each in a cell of its own with ink in it.
  const Text line(codes.begin(), codes.end());
  ASSERT_LE(line.size(), 88u);
  EXPECT_EQ(kit.MeasureTextWidth(line), 8 * static_cast<int>(line.size()));
  Paper();
  kit.DrawTextAt(line, 0, 10);
  std::set<int> cellsInked;
  for (const auto& [x, y] : Ink()) cellsInked.insert(x / 8);
  for (std::size_t cell = 0; cell < line.size(); ++cell)
    EXPECT_TRUE(line[cell] == u' ' || cellsInked.count(static_cast<int>(cell))) << kit::ToUtf8(Text(1, line[cell]));
}

TEST_F(BuiltinText, KeepsTheAsciiCellsOfTheConsoleFont) {
  // FNV-1a of the rows of 32 to 127, as the font has had them from the start.
  std::uint32_t hash = 2166136261u;
  for (const auto& rows : kit::sdl::builtinFontRows)
    for (const std::uint8_t row : rows) hash = (hash ^ row) * 16777619u;
  EXPECT_EQ(hash, 0x9cbee0b9u);
}

TEST_F(BuiltinText, CharactersItHasNoCellForDrawNothingAndDoNotAdvance) {
  // Controls, C1 controls, and what neither Latin-1 nor the game's texts hold.
  for (const Text text : {u"a\u001Fb", u"a\u0080b", u"a\u009Fb", u"a\u0100b", u"a\u20ACb", u"a\u4E2Db"}) {
    EXPECT_EQ(kit.MeasureTextWidth(text), 16) << kit::ToUtf8(text);
    Paper();
    kit.DrawTextAt(text, 10, 10);
    const auto with = Frame();
    Paper();
    kit.DrawTextAt(u"ab", 10, 10);
    EXPECT_EQ(with, Frame()) << kit::ToUtf8(text);
  }
  EXPECT_EQ(kit.MeasureTextWidth(u"\u007F "), 16);
}

// Glyphs of any advance: widths past 32 bits without lines of a billion
// characters.
class WideFont final : public kit::sdl::GlyphFont {
 public:
  explicit WideFont(int advance) : GlyphFont(false), advance_(advance) {}
  int LineHeight() const override { return 16; }

 protected:
  std::optional<kit::sdl::Glyph> Rasterise(char32_t) override {
    kit::sdl::Glyph glyph;
    glyph.advance = advance_;
    glyph.width = 4;
    glyph.height = 4;
    glyph.coverage.assign(16, 255);
    return glyph;
  }

 private:
  int advance_;
};

constexpr int intMax = std::numeric_limits<int>::max();

TEST(WideText, IsMeasuredUpToTheLargestIntAndNoFurther) {
  const struct {
    int advance;
    Text text;
    int width;
  } cases[] = {
      {17, u"WWW", 51},
      {1 << 30, u"W", 1 << 30},
      {(1 << 30) - 1, u"WW", intMax - 1},
      {(1 << 30) - 1, u"WWa", intMax},
      {1 << 30, u"WW", intMax},
      {intMax, u"WWWWW", intMax},
  };
  for (const auto& c : cases) {
    WideFont font(c.advance);
    EXPECT_EQ(font.MeasureWidth(c.text), c.width) << c.advance << " x " << c.text.size();
  }
}

TEST(WideText, IsLaidOutPast32BitsWhereItStillReachesTheWindow) {
  const kit::sdl::PixelRect window{0, 0, width, height};
  WideFont font(1 << 30);
  // Starting 2^33 pixels left of the window, the ninth glyph is the first
  // in it.
  const auto upright = font.Extent(u"WWWWWWWWWW", -8.0f * (1 << 30), 0, {1, 1}, 0, window);
  EXPECT_EQ(upright, (kit::sdl::PixelRect{0, 0, 4, 4}));
  // Turned, a glyph 2^30 pixels off still bounds the area from far off.
  const auto turned = font.Extent(u"WW", 100, 100, {1, 1}, 90, window);
  EXPECT_LE(turned.left, 100);
  EXPECT_LE(turned.top, 100);
  EXPECT_GT(turned.right, 100 + (1 << 28));
  EXPECT_GT(turned.bottom, 100 + (1 << 28));
}

}  // namespace
}  // namespace sdltest
