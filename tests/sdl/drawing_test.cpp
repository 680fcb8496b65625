// Clearing, the drawing state and lines, read back from the software
// renderer's frame.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sdl_test_support.h"

namespace sdltest {
namespace {

using Drawing = WindowTest;

// Nothing is set before drawing, so this pins the state a new kit starts with.
TEST_F(Drawing, StartsWithWhiteInkOnBlackAtScaleOne) {
  EXPECT_EQ(kit.GetDrawScale().x, 1.0f);
  EXPECT_EQ(kit.GetDrawScale().y, 1.0f);
  EXPECT_EQ(kit.GetDrawRotation(), 0.0f);
  kit.Cls();
  kit.DrawLine(10, 10, 20, 10, true);
  const auto frame = Frame();
  EXPECT_EQ(frame[0], black);
  // The frame is stored row by row, so pixel x, y is at y * width + x; this one is in the middle
  // of the line.
  EXPECT_EQ(frame[10 * width + 15], white);
}

TEST_F(Drawing, ClsFillsTheWholeWindowWithTheClearColour) {
  kit.SetClsColor(255, 255, 255);
  kit.Cls();
  kit.Flip(0);
  // After Flip the frame read is the one presented.
  const auto frame = Frame();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), white), static_cast<long>(frame.size()));

  kit.SetClsColor(10, 20, 30);
  kit.Cls();
  // The bottom right pixel. 10, 20 and 30 are 0A, 14 and 1E in the frame's red, green, blue order.
  EXPECT_EQ(Frame()[width * height - 1], 0x0A141Eu);
}

TEST_F(Drawing, ColoursAreClamped) {
  kit.SetClsColor(-40, 999, 128);
  kit.SetColor(300, -5, 64);
  kit.Cls();
  // A line from a point to itself, with its last pixel drawn, sets exactly that pixel.
  kit.DrawLine(5, 5, 5, 5, true);
  const auto frame = Frame();
  // -40 becomes 0, 999 becomes 255 and 128 stays 80 in hex; likewise 300, -5 and 64 give FF, 00
  // and 40 below.
  EXPECT_EQ(frame[0], 0x00FF80u);
  EXPECT_EQ(frame[5 * width + 5], 0xFF0040u);
}

TEST_F(Drawing, GettersReturnWhatWasSet) {
  // Two different factors, so that swapped axes would be noticed.
  kit.SetDrawScale(2, 3);
  kit.SetDrawRotation(45);
  EXPECT_EQ(kit.GetDrawScale().x, 2.0f);
  EXPECT_EQ(kit.GetDrawScale().y, 3.0f);
  EXPECT_EQ(kit.GetDrawRotation(), 45.0f);
}

// A plain test with its own kit, since drawing has to come before any window is opened.
TEST(DrawingWithoutAWindow, PresentsNothingAndTheWindowOpenedLaterShowsOnlyItsOwnFrames) {
  kit::sdl::SdlKit kit;
  kit.SetClsColor(10, 20, 30);
  kit.Cls();
  kit.DrawTextAt(u"Hello", 10, 10);
  kit.Flip(0);
  EXPECT_TRUE(kit.ReadFrame().empty());
  kit.OpenGraphicsWindow(width, height, 0, 60, 0);
  kit.SetClsColor(255, 255, 255);
  kit.Cls();
  kit.Flip(0);
  const auto frame = kit.ReadFrame();
  // An all-white frame shows that neither the earlier clear colour nor the text came through.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), white), static_cast<long>(width * height));
}

struct LineCase {
  const char* name;
  float width;
  float x1, y1, x2, y2;
  bool drawLastPixel;
  Pixels expected;
  // This and the rotation come last with defaults, so that cases without a transform can omit
  // them.
  float scale = 1;
  float rotation = 0;
};

// gtest finds this through the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const LineCase& line, std::ostream* out) { *out << line.name; }

// WindowTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Lines : public WindowTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, SetExactlyThePixelsOfTheirBand) {
  const LineCase& line = GetParam();
  Paper();
  kit.SetLineWidth(line.width);
  kit.SetDrawScale(line.scale, line.scale);
  kit.SetDrawRotation(line.rotation);
  kit.DrawLine(line.x1, line.y1, line.x2, line.y2, line.drawLastPixel);
  // Comparing whole sets makes a missing pixel fail as well as an extra one.
  EXPECT_EQ(Ink(), line.expected);
}

// Runs down to the right: from 40, 40 a count of 4 ends at 43, 43.
Pixels Diagonal(int x, int y, int count) {
  Pixels pixels;
  for (int i = 0; i < count; ++i) pixels.insert({x + i, y + i});
  return pixels;
}

// An even width puts the extra row before the segment: 4 wide at y 20 covers rows 18 to 21, 3 wide
// covers 19 to 21. Scaling by 2 stretches the 10 pixels from x 10 to end at x 30.
INSTANTIATE_TEST_SUITE_P(
    , Lines,
    ::testing::Values(
        LineCase{"RightWithLastPixel", 1, 10, 20, 15, 20, true, Rect(10, 20, 15, 20)},
        LineCase{"RightWithoutLastPixel", 1, 10, 20, 15, 20, false, Rect(10, 20, 14, 20)},
        LineCase{"LeftWithoutLastPixel", 1, 15, 20, 10, 20, false, Rect(11, 20, 15, 20)},
        LineCase{"DownWithoutLastPixel", 1, 30, 5, 30, 9, false, Rect(30, 5, 30, 8)},
        LineCase{"DiagonalWithLastPixel", 1, 40, 40, 44, 44, true, Diagonal(40, 40, 5)},
        LineCase{"DiagonalWithoutLastPixel", 1, 40, 40, 44, 44, false, Diagonal(40, 40, 4)},
        // No ties: each column's pixel is the one nearest to the segment.
        LineCase{"ShallowSlope", 1, 0, 0, 6, 2, true, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        LineCase{"PointWithLastPixel", 1, 50, 50, 50, 50, true, Rect(50, 50, 50, 50)},
        LineCase{"PointWithoutLastPixel", 1, 50, 50, 50, 50, false, {}},
        LineCase{"FourWideRight", 4, 10, 20, 30, 20, true, Rect(10, 18, 30, 21)},
        LineCase{"FourWideRightWithoutLastPixel", 4, 10, 20, 30, 20, false, Rect(10, 18, 29, 21)},
        LineCase{"FourWideDown", 4, 50, 10, 50, 20, true, Rect(48, 10, 51, 20)},
        LineCase{"ThreeWideRight", 3, 10, 20, 30, 20, true, Rect(10, 19, 30, 21)},
        // The time bar on the lower border: half of it is inside.
        LineCase{"TimeBar", 4, 0, 340, 100, 340, false, Rect(0, 338, 99, 339)},
        LineCase{"ScaledAboutTheStart", 1, 10, 10, 20, 10, true, Rect(10, 10, 30, 10), 2},
        LineCase{"RotatedAboutTheStart", 1, 10, 10, 20, 10, true, Rect(10, 10, 10, 20), 1, 90},
        LineCase{"RotatedHalfWay", 1, 10, 10, 20, 10, true, Rect(0, 10, 10, 10), 1, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, AWideSlantedLineIsCentredOnItsSegment) {
  Paper();
  kit.SetLineWidth(4);
  kit.DrawLine(100, 100, 200, 200, true);
  const auto ink = Ink();
  // Row 150 crosses the band where the segment passes x = 150.5: the band
  // is 4 * sqrt(2) wide there and centred on that.
  std::vector<int> row;
  for (auto [x, y] : ink)
    if (y == 150) row.push_back(x);
  ASSERT_FALSE(row.empty());
  // First and last are taken as the least and greatest column, which relies on the pixels being
  // walked in ascending order.
  EXPECT_EQ(row.back() - row.front() + 1, static_cast<int>(row.size())) << "a gap in the band";
  // 4 * sqrt(2) is about 5.7, so the row crosses 5 or 6 pixels.
  EXPECT_GE(row.size(), 5u);
  EXPECT_LE(row.size(), 6u);
  // The 1 added takes the right edge of the last pixel: columns 148 to 152 give a centre of 150.5.
  EXPECT_NEAR((row.front() + row.back() + 1) / 2.0, 150.5, 1.0);
  // Nothing beyond the ends but the corners of the band.
  const InkBox box = BoxOf(ink);
  // Half the width is 2, and on a diagonal the corners reach about 1.4 pixels along each axis.
  EXPECT_GE(box.top, 100 - 2);
  EXPECT_GE(box.left, 100 - 2);
  EXPECT_LE(box.bottom, 201 + 2);
  EXPECT_LE(box.right, 201 + 2);
}

}  // namespace
}  // namespace sdltest
