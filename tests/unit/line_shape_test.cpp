// A recorded line turned into what a back end fills, without a window.
#include "kit/line_shape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using kit::LineShape;
using kit::PixelRect;
using kit::shape::Box;
using kit::shape::PixelLine;
using kit::shape::Quad;

struct ShapeCase {
  const char* name;
  kit::draw::Line line;
  LineShape expected;
};

// GoogleTest finds this by its name and the argument's type, and shows the case's name in messages
// instead of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// Scale applies to both axes alike. Blending is always on here, which is why the quads expected
// below carry true.
kit::draw::Line Line(float x1, float y1, float x2, float y2, bool last, float width = 1, float scale = 1,
                     float rotation = 0) {
  kit::draw::Line line;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
  line.drawLastPixel = last;
  line.width = width;
  line.scale = {scale, scale};
  line.rotation = rotation;
  line.alphaBlend = true;
  return line;
}

// Takes the corners as points in order around the shape and sorts them into the separate x and y
// arrays that Quad holds.
Quad QuadOf(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  return Quad{{x0, x1, x2, x3}, {y0, y1, y2, y3}, true};
}

class LineShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LineShapes, AreWhatTheLineCovers) {
  const ShapeCase& c = GetParam();
  const LineShape shape = kit::ShapeOf(c.line);
  // Has to stop the test on a mismatch: std::get below throws when the variant holds another kind
  // of shape.
  ASSERT_EQ(shape.index(), c.expected.index());
  // Only slanted wide lines have corners between pixels, so only they are compared with a
  // tolerance. The other shapes consist of whole pixels and must match exactly.
  if (const auto* quad = std::get_if<Quad>(&shape)) {
    const Quad& expected = std::get<Quad>(c.expected);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quad->x[i], expected.x[i], 1e-4) << "corner " << i;
      EXPECT_NEAR(quad->y[i], expected.y[i], 1e-4) << "corner " << i;
    }
    EXPECT_EQ(quad->alphaBlend, expected.alphaBlend);
  } else {
    EXPECT_TRUE(shape == c.expected);
  }
}

constexpr float r2 = 1.41421356f;  // half of 4, along an axis, on a diagonal
constexpr float a = 0.70710678f;   // a pixel along the diagonal

// Boxes end one past their last pixel. Four wide at y 20 covers 18 to 22, and three wide covers 19
// to 22, with the odd pixel below. From x 10 to 30 the box ends at 31 with the last pixel and at
// 30 without; drawn from 30 to 10 without it, pixel 10 is left out and the box runs from 11 to 31.
// Scale stretches the length but not the width: 50 at scale 2 reaches 200 from 100, with corners
// still r2 away.
INSTANTIATE_TEST_SUITE_P(
    , LineShapes,
    ::testing::Values(
        ShapeCase{"ThinWithLastPixel", Line(10, 20, 15, 20, true), PixelLine{10, 20, 15, 20, true}},
        ShapeCase{"ThinWithoutLastPixel", Line(10, 20, 15, 20, false), PixelLine{10, 20, 15, 20, false}},
        ShapeCase{"ThinFromAFractionOfAPixel", Line(10.7f, 20.2f, 15.9f, 24.99f, true),
                  PixelLine{10, 20, 15, 24, true}},
        ShapeCase{"ThinPoint", Line(50, 50, 50, 50, true), PixelLine{50, 50, 50, 50, true}},
        ShapeCase{"ThinPointWithoutLastPixel", Line(50, 50, 50, 50, false), std::monostate{}},
        ShapeCase{"WidthUnderOneAndAHalfIsThin", Line(0, 0, 6, 2, true, 1.4f), PixelLine{0, 0, 6, 2, true}},
        ShapeCase{"ScaledAboutTheStart", Line(10, 10, 20, 10, true, 1, 2), PixelLine{10, 10, 30, 10, true}},
        ShapeCase{"RotatedAQuarterAboutTheStart", Line(10, 10, 20, 10, true, 1, 1, 90),
                  PixelLine{10, 10, 10, 20, true}},
        ShapeCase{"RotatedHalfWay", Line(10, 10, 20, 10, true, 1, 1, 180), PixelLine{10, 10, 0, 10, true}},
        // cos 270° is a hair below 0: the end is still pixel 10, not 9.
        ShapeCase{"RotatedThreeQuarters", Line(10, 10, 20, 10, true, 1, 1, 270), PixelLine{10, 10, 10, 0, true}},
        ShapeCase{"FourWideRight", Line(10, 20, 30, 20, true, 4), Box{{10, 18, 31, 22}}},
        ShapeCase{"FourWideRightWithoutLastPixel", Line(10, 20, 30, 20, false, 4), Box{{10, 18, 30, 22}}},
        ShapeCase{"FourWideLeftWithoutLastPixel", Line(30, 20, 10, 20, false, 4), Box{{11, 18, 31, 22}}},
        ShapeCase{"FourWideDown", Line(50, 10, 50, 20, true, 4), Box{{48, 10, 52, 21}}},
        ShapeCase{"ThreeWideRight", Line(10, 20, 30, 20, true, 3), Box{{10, 19, 31, 22}}},
        ShapeCase{"TimeBarOnTheLowerBorder", Line(0, 340, 100, 340, false, 4), Box{{0, 338, 100, 342}}},
        ShapeCase{"WidePoint", Line(50, 50, 50, 50, true, 4), Box{{48, 50, 52, 51}}},
        ShapeCase{"WidePointWithoutLastPixel", Line(50, 50, 50, 50, false, 4), std::monostate{}},
        ShapeCase{"WideRotatedUpright", Line(10, 10, 20, 10, true, 4, 1, 90), Box{{8, 10, 12, 21}}},
        ShapeCase{
            "WideSlantedWithLastPixel", Line(100, 100, 200, 200, true, 4),
            QuadOf(100 - r2, 100 + r2, 100 + r2, 100 - r2, 200 + a + r2, 200 + a - r2, 200 + a - r2, 200 + a + r2)},
        ShapeCase{"WideSlantedWithoutLastPixel", Line(100, 100, 200, 200, false, 4),
                  QuadOf(100 - r2, 100 + r2, 100 + r2, 100 - r2, 200 + r2, 200 - r2, 200 - r2, 200 + r2)},
        ShapeCase{"WideSlantedScaled", Line(100, 100, 150, 150, false, 4, 2),
                  QuadOf(100 - r2, 100 + r2, 100 + r2, 100 - r2, 200 + r2, 200 - r2, 200 - r2, 200 + r2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlantedLines, CarryTheirBlendIntoTheQuad) {
  kit::draw::Line line = Line(100, 100, 200, 200, true, 4);
  // Switched off by hand, as the helper turns it on; the parameterised cases only see it on.
  line.alphaBlend = false;
  EXPECT_FALSE(std::get<Quad>(kit::ShapeOf(line)).alphaBlend);
}

TEST(LineExtents, HoldEveryPixelTheShapeCanSet) {
  const struct {
    const char* name;
    LineShape shape;
    PixelRect extent;
  } cases[] = {
      {"nothing", std::monostate{}, {}},
      {"a thin line drawn backwards", PixelLine{15, 24, 10, 20, false}, {10, 20, 16, 25}},
      {"a point", PixelLine{5, 5, 5, 5, true}, {5, 5, 6, 6}},
      {"a box", Box{{0, 338, 100, 342}}, {0, 338, 100, 342}},
      // A pixel more on each side than the corners reach.
      {"a quad", QuadOf(98.6f, 101.4f, 101.4f, 98.6f, 202.1f, 199.3f, 199.3f, 202.1f), {97, 97, 204, 204}},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ExtentOf(c.shape), c.extent) << c.name;
}

}  // namespace
