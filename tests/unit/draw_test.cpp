// The drawing helpers and the button, on the fake kit's record of the frame.
#include "game/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game_fixture.h"
#include "kit/text.h"

namespace {

using fake::FakeKit;
using game::Game;
using game_test::StartedGame;
using kit::Text;

// Endpoints count in drawing order, so the same segment drawn the other way compares unequal. The
// floats are compared exactly, which suits only coordinates that come out as whole numbers.
struct Line {
  float x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the endpoints of a mismatched line
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

// Top, right, bottom, left: the order the outline is drawn in.
std::vector<Line> Outline(float left, float top, float right, float bottom) {
  return {
      {left, top, right, top}, {right, top, right, bottom}, {right, bottom, left, bottom}, {left, bottom, left, top}};
}

// Keeps the order of drawing but drops ink, rotation and the last-pixel flag, so a test that cares
// about those has to read the kit's own records.
std::vector<Line> LinesDrawn(const FakeKit& kit) {
  std::vector<Line> lines;
  for (const auto& line : kit.LinesDrawn()) lines.push_back({line.x1, line.y1, line.x2, line.y2});
  return lines;
}

// A kit whose font measures what the test says, for widths and heights the
// built-in 8 x 16 font cannot give.
class MeasuringKit : public FakeKit {
 public:
  // Both sizes are returned whatever the text or the draw scale, so any scaling seen in a position
  // was done by the code under test.
  int width = 0;
  int height = 16;
  int MeasureTextWidth(kit::TextView) override { return width; }
  int MeasureTextHeight(kit::TextView) override { return height; }
};

TEST(Button, HoverOutlinesAndClickFollowTheStrictMouseTestAndThePressCount) {
  // The menu's first button: 256 x 32 centred on (360, 85).
  struct Point {
    const char* where;
    int x, y;
    bool hovered;
  };
  // The half sizes are 128 and 16, so the edges lie at x 232 and 488 and at y 69 and 101. A mouse
  // exactly on an edge is outside; one pixel further in is inside.
  const Point points[] = {
      {"centre", 360, 85, true},
      {"top-left just inside", 233, 70, true},
      {"bottom-right just inside", 487, 100, true},
      {"left edge", 232, 85, false},
      {"right edge", 488, 85, false},
      {"top edge", 360, 69, false},
      {"bottom edge", 360, 101, false},
      {"outside", 100, 300, false},
  };
  const auto full = Outline(232, 69, 488, 101);
  for (const auto& point : points) {
    for (int presses : {0, 1, 2}) {
      SCOPED_TRACE(std::string(point.where) + ", presses " + std::to_string(presses));
      // A new game for each combination keeps lines and presses of the previous one out of the
      // record.
      StartedGame s;
      // An unusual grey, so that the ink checks below can tell the caller's colour from one the
      // button might set itself.
      s.kit.SetColor(37, 37, 37);
      s.game.mouseX = point.x;
      s.game.mouseY = point.y;
      s.game.mouseClicks = presses;

      const bool clicked = game::Button(s.game, u"Spielen", 360, 85, 256, 32);

      // Two pending presses are no click: the count must be exactly one.
      EXPECT_EQ(clicked, point.hovered && presses == 1);
      std::vector<Line> expected;
      // Hovering adds outlines inset by 1 and by 4 pixels, both drawn before the full one. The
      // vectors are compared in order, so swapping them fails.
      if (point.hovered) {
        for (const auto& l : Outline(233, 70, 487, 100)) expected.push_back(l);
        for (const auto& l : Outline(236, 73, 484, 97)) expected.push_back(l);
      }
      for (const auto& l : full) expected.push_back(l);
      EXPECT_EQ(LinesDrawn(s.kit), expected);
      // The label comes last, centred: 7 characters of 8 pixels, 16 high.
      const auto& frame = s.kit.Frame();
      ASSERT_FALSE(frame.empty());
      const auto* label = std::get_if<kit::draw::TextLine>(&frame.Commands().back());
      ASSERT_TRUE(label);
      EXPECT_EQ(frame.TextOf(*label), u"Spielen");
      // The label is 56 pixels wide: 360 - 28 = 332, and 85 - 8 = 77 for the top.
      EXPECT_EQ(label->x, 332);
      EXPECT_EQ(label->y, 77);
      EXPECT_EQ(label->ink, (kit::Rgb{37, 37, 37}));
      for (const auto& line : s.kit.LinesDrawn()) {
        EXPECT_EQ(line.ink, (kit::Rgb{37, 37, 37}));
        EXPECT_TRUE(line.drawLastPixel);
      }
      EXPECT_EQ(s.kit.State().ink, (kit::Rgb{37, 37, 37}));
      EXPECT_EQ(s.kit.GetDrawScale().x, 1.0f);
      EXPECT_EQ(s.kit.GetDrawScale().y, 1.0f);
      EXPECT_EQ(s.kit.GetDrawRotation(), 0.0f);
    }
  }
}

TEST(DrawRectOutline, TurnsTheCornersItselfAndRestoresTheRotation) {
  StartedGame s;
  s.kit.SetDrawRotation(90.0f);
  // The half sizes are 10 and 5. The top-left corner, at offset (-10, -5), turns to (-5, 10) and
  // so lands on (95, 60).
  game::DrawRectOutline(s.game, 100, 50, 20, 10);

  // Turned by 90 degrees the half-width points up and the half-height right.
  const Line expected[] = {{95, 60, 95, 40}, {95, 40, 105, 40}, {105, 40, 105, 60}, {105, 60, 95, 60}};
  const auto lines = LinesDrawn(s.kit);
  // Must stop the test on a wrong count, since the loop indexes four lines.
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // A tolerance, because sine and cosine of 90 degrees are not exact in floating point.
    EXPECT_NEAR(lines[i].x1, expected[i].x1, 1e-4);
    EXPECT_NEAR(lines[i].y1, expected[i].y1, 1e-4);
    EXPECT_NEAR(lines[i].x2, expected[i].x2, 1e-4);
    EXPECT_NEAR(lines[i].y2, expected[i].y2, 1e-4);
  }
  // The kit must not turn them a second time about their start points.
  for (const auto& line : s.kit.LinesDrawn()) EXPECT_EQ(line.rotation, 0.0f);
  EXPECT_EQ(s.kit.GetDrawRotation(), 90.0f);
}

TEST(DrawTextCentred, CentresTheScaledBoxAndTruncatesTowardZero) {
  struct Case {
    int width, height;
    float scale, x, y;
    float left, top;
  };
  // Left is x - width * scale / 2 and top is y - height * scale / 2, each then cut to a whole
  // number. Rounding down would give -28 and -6 in the last row, where the two ways differ.
  const Case cases[] = {
      {75, 16, 1.0f, 360, 170, 322, 162},   // 360 - 37.5 = 322.5
      {75, 16, 2.0f, 360, 170, 285, 154},   // the doubled box
      {100, 16, 2.0f, 360, 170, 260, 154},  // 100 wide at scale 2 starts 100 left of x
      {75, 21, 1.0f, 360, 170, 322, 159},   // 170 - 10.5 = 159.5
      {75, 21, 1.5f, 360, 170, 303, 154},   // 303.75 and 154.25
      {75, 21, 1.0f, 10, 5, -27, -5},       // toward zero, not down: -27.5 and -5.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at scale " << c.scale);
    MeasuringKit kit;
    Game game(kit);
    kit.width = c.width;
    kit.height = c.height;
    kit.SetDrawScale(c.scale, c.scale);
    game::DrawTextCentred(game, u"text", c.x, c.y);
    const auto texts = kit.TextLines();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"text");
    EXPECT_EQ(texts[0].x, c.left);
    EXPECT_EQ(texts[0].y, c.top);
  }
}

// Measures a shared text apart from a viewed one, to tell which was asked.
class SharedMeasuringKit : public FakeKit {
 public:
  using FakeKit::MeasureTextWidth;
  // Only the shared overload answers 100. The using declaration keeps the other overload visible,
  // which this override would otherwise hide.
  int MeasureTextWidth(const kit::SharedText&) override { return 100; }
};

TEST(DrawTextCentred, ASharedTextIsMeasuredAndDrawnAsItself) {
  SharedMeasuringKit kit;
  Game game(kit);
  const kit::SharedText name(u"Kelvo");
  game::DrawTextCentred(game, name, 360, 170);
  const auto& frame = kit.Frame();
  ASSERT_EQ(frame.size(), 1u);
  const auto& text = std::get<kit::draw::TextLine>(frame[0]);
  // Equal characters are not enough: the recorded command must carry the shared text itself.
  EXPECT_TRUE(text.isShared && text.shared.Identical(name));
  // Half of 100. Measured as a view, the five characters would give 40 pixels and a start at 340.
  EXPECT_EQ(text.x, 360 - 50);
  EXPECT_EQ(text.y, 170 - 8);
}

TEST(DrawLevelTexts, BigLineDoubleSizeInTheMiddleSmallLineBelowThenBlackAtScaleOne) {
  StartedGame s;
  // Ink and scale start at values the function must not inherit; unlike the button, it leaves its
  // own behind, black and scale 1.
  s.kit.SetColor(10, 20, 30);
  s.kit.SetDrawScale(3.0f, 3.0f);
  game::DrawLevelTexts(s.game, u"GROSS", u"klein");

  const auto big = s.kit.FindText(u"GROSS");
  const auto small = s.kit.FindText(u"klein");
  // Both must be found before they are dereferenced below.
  ASSERT_TRUE(big && small);
  EXPECT_EQ(big->ink, (kit::Rgb{128, 128, 128}));
  EXPECT_EQ(big->scale.x, 2.0f);
  EXPECT_EQ(big->x, 360 - 40);  // 40 pixels wide, doubled and halved
  EXPECT_EQ(big->y, 170 - 16);
  EXPECT_EQ(small->ink, (kit::Rgb{128, 128, 128}));
  EXPECT_EQ(small->scale.x, 1.0f);
  EXPECT_EQ(small->x, 360 - 20);
  EXPECT_EQ(small->y, 272 - 8);
  EXPECT_EQ(s.kit.State().ink, (kit::Rgb{0, 0, 0}));
  EXPECT_EQ(s.kit.GetDrawScale().x, 1.0f);
  EXPECT_EQ(s.kit.GetDrawScale().y, 1.0f);
}

}  // namespace
