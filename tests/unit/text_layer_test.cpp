// The frame's texts as a screen reader's page gets them: the game's real
// screens on the fake kit, and records made by hand for the outlines that
// make a button and those that do not.
#include "kit/text_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "kit/text.h"

namespace {

using game_test::StartedGame;
using kit::ShownText;
using kit::Text;
using kit::TextBox;
namespace draw = kit::draw;

// The fake kit's font: 8 pixels a character, 16 a line.
std::vector<ShownText> TextsOf(const kit::Record& frame) {
  return kit::TextsOf(
      frame, [](kit::Font, kit::TextView text) { return 8 * static_cast<int>(text.size()); },
      [](kit::Font) { return 16; });
}

std::vector<ShownText> TextsOfFrame(StartedGame& g) {
  g.Frame();
  return kit::TextsOf(
      g.kit.Frame(), [&g](kit::Font, kit::TextView text) { return g.kit.MeasureTextWidth(text); },
      [&g](kit::Font) { return g.kit.MeasureTextHeight(u""); });
}

std::vector<Text> Buttons(const std::vector<ShownText>& texts) {
  std::vector<Text> found;
  for (const ShownText& shown : texts)
    if (shown.button) found.push_back(shown.text);
  return found;
}

TEST(TextLayer, TheMenusThreeButtonsInOrderWithTheirOutlinesHoveredOrNot) {
  // Hovered, a button draws two more outlines inside its own: the one a
  // click is aimed at stays the outer one.
  for (const int mouseY : {0, 85, 170}) {
    SCOPED_TRACE(mouseY);
    StartedGame g;
    g.kit.MoveMouse(360, mouseY);
    const std::vector<ShownText> texts = TextsOfFrame(g);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(Buttons(texts), (std::vector<Text>{u"Spielen", u"Highscore", u"Ende"}));
    const int tops[] = {69, 154, 239};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texts[i].area, (TextBox{232, tops[i], 256, 32})) << i;
    EXPECT_EQ(texts[0].box, (TextBox{332, 77, 56, 16}));
  }
}

TEST(TextLayer, TheScoreListsRowsReadRowByRowAndOnlyZurueckIsAButton) {
  StartedGame g;
  g.Show(game::scoreListScreen);
  const std::vector<ShownText> texts = TextsOfFrame(g);
  EXPECT_EQ(Buttons(texts), (std::vector<Text>{u"Zurück"}));
  ASSERT_GE(texts.size(), 4u);
  // Rank, then name (none drawn for an empty row), then level, row after row.
  EXPECT_EQ(texts.front().text, u"1.");
  EXPECT_EQ(texts.back().text, u"Zurück");
  for (std::size_t i = 1; i < texts.size(); ++i) {
    SCOPED_TRACE(kit::ToUtf8(texts[i].text));
    const TextBox& a = texts[i - 1].box;
    const TextBox& b = texts[i].box;
    EXPECT_TRUE(a.top < b.top || (a.top == b.top && a.left < b.left));
  }
}

TEST(TextLayer, ARiddleHasNoButtonsAndItsBigLineIsTheBiggest) {
  StartedGame g;
  g.StartGame(2);
  const std::vector<ShownText> texts = TextsOfFrame(g);
  EXPECT_EQ(Buttons(texts), std::vector<Text>{});
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, u"Level: 2");
  EXPECT_EQ(texts[1].text, u"Aller Anfang ist schwer, gut gemacht!");
  EXPECT_EQ(texts[1].size, 32);
  EXPECT_EQ(texts[2].size, 16);
}

// A text at (100, 100), 4 characters (32 x 16), and the lines given, drawn
// one after another before it.
struct Outline {
  const char* what;
  std::vector<draw::Line> lines;
  bool button;
};

draw::Line LineOf(float x1, float y1, float x2, float y2) {
  draw::Line line;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
  return line;
}

std::vector<draw::Line> Loop(float left, float top, float right, float bottom) {
  return {LineOf(left, top, right, top), LineOf(right, top, right, bottom), LineOf(right, bottom, left, bottom),
          LineOf(left, bottom, left, top)};
}

TEST(TextLayer, OnlyAWholeOutlineAroundTheTextMakesAButton) {
  // As a box draws its buttons.
  const std::vector<draw::Line> sides = {LineOf(90, 90, 140, 90), LineOf(90, 120, 140, 120), LineOf(90, 90, 90, 120),
                                         LineOf(140, 90, 140, 120)};
  std::vector<draw::Line> open = Loop(90, 90, 140, 120);
  open.pop_back();
  std::vector<draw::Line> gap = Loop(90, 90, 140, 120);
  gap[2].x2 = 110;
  std::vector<draw::Line> turned = Loop(90, 90, 140, 120);
  for (auto& line : turned) line.rotation = 30;
  std::vector<draw::Line> scaled = Loop(45, 45, 70, 60);
  for (auto& line : scaled) {
    line.scale = {2, 2};
    // Scale acts about each line's start: start points doubled by hand.
    line.x1 *= 2;
    line.y1 *= 2;
    line.x2 = line.x1 + (line.x2 * 2 - line.x1) / 2;
    line.y2 = line.y1 + (line.y2 * 2 - line.y1) / 2;
  }
  const Outline cases[] = {
      {"a closed outline around it", Loop(90, 90, 140, 120), true},
      {"the same drawn the other way round", Loop(140, 120, 90, 90), true},
      {"its sides top, bottom, left, right", sides, true},
      {"three sides only", open, false},
      {"a side that stops short", gap, false},
      {"an outline beside it", Loop(200, 90, 260, 120), false},
      {"an outline cutting through it", Loop(110, 90, 160, 120), false},
      {"a turned outline", turned, false},
      {"an outline drawn at scale 2", scaled, true},
  };
  for (const Outline& c : cases) {
    SCOPED_TRACE(c.what);
    kit::Record frame;
    frame.Clear({});
    for (const draw::Line& line : c.lines) frame.Add(line);
    draw::TextLine text;
    text.x = 100;
    text.y = 100;
    frame.Add(text, u"Text", nullptr);
    const std::vector<ShownText> texts = TextsOf(frame);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].button, c.button);
    if (c.button) {
      EXPECT_EQ(texts[0].area, (TextBox{90, 90, 50, 30}));
    }
  }
}

TEST(TextLayer, BlankTextsAreLeftOutAndScaledOnesMeasuredAtTheirScale) {
  kit::Record frame;
  frame.Clear({});
  draw::TextLine placement;
  placement.x = 10;
  placement.y = 20;
  frame.Add(placement, u"   ", nullptr);
  placement.scale = {2, 3};
  frame.Add(placement, u"ab", nullptr);
  placement.scale = {-1, 1};
  placement.y = 200;
  frame.Add(placement, u"cd", nullptr);
  const std::vector<ShownText> texts = TextsOf(frame);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].box, (TextBox{10, 20, 32, 48}));
  EXPECT_EQ(texts[0].size, 48);
  // Mirrored, it reaches back from its place.
  EXPECT_EQ(texts[1].box, (TextBox{-6, 200, 16, 16}));
}

// The time left as the page is told it: from the bar the play screen draws
// and the kit's clock alone, frame by frame through a whole game's minute.
TEST(TextLayer, TheSecondsLeftReadFromTheTimeBarAreTheGamesToTheEnd) {
  StartedGame g;
  g.StartGame(1);
  kit::BarClock clock;
  int said = 0;
  for (bool playing = true; playing;) {
    const int32_t now = g.kit.now, played = now - g.game.gameStartTime;
    g.Frame();
    const std::optional<float> bar = kit::BottomBarOf(g.kit.Frame(), 340);
    const std::optional<int> seconds = clock.SecondsLeft(bar, now);
    // The time-out frame still draws the bar, run out.
    playing = g.game.screenState == game::playScreen;
    ASSERT_TRUE(bar.has_value()) << played;
    if (played < 1000) {
      EXPECT_EQ(seconds, std::nullopt) << played;
      continue;
    }
    ASSERT_TRUE(seconds.has_value()) << played;
    EXPECT_EQ(*seconds, std::max(0, static_cast<int>(std::ceil((60000 - played) / 1000.0)))) << played;
    ++said;
  }
  EXPECT_EQ(said, (60000 - 1000) / 16 + 1);
  // The name entry has no bar.
  g.Frame();
  EXPECT_EQ(kit::BottomBarOf(g.kit.Frame(), 340), std::nullopt);
  EXPECT_EQ(clock.SecondsLeft(std::nullopt, g.kit.now), std::nullopt);
}

TEST(TextLayer, OnlyAThickLineAlongTheBottomFromTheLeftIsABar) {
  struct Case {
    const char* what;
    draw::Line line;
    std::optional<float> length;
  };
  const auto thick = [](draw::Line line, float width = 4) {
    line.width = width;
    return line;
  };
  draw::Line scaled = thick(LineOf(0, 340, 100, 340));
  scaled.scale = {2, 2};
  const Case cases[] = {
      {"the time bar", thick(LineOf(0, 340, 300.5f, 340)), 300.5f},
      {"drawn at scale 2", scaled, 200},
      {"run out", thick(LineOf(0, 340, -3, 340)), 0},
      {"one pixel thin", LineOf(0, 340, 300, 340), std::nullopt},
      {"above the bottom", thick(LineOf(0, 300, 300, 300)), std::nullopt},
      {"from the middle", thick(LineOf(100, 340, 300, 340)), std::nullopt},
      {"slanted", thick(LineOf(0, 340, 300, 330)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::Record frame;
    frame.Clear({});
    frame.Add(c.line);
    EXPECT_EQ(kit::BottomBarOf(frame, 340), c.length);
  }
}

TEST(TextLayer, TheSecondsLeftNeverGoUpWithinACountAndANewBarCountsAgain) {
  kit::BarClock clock;
  // 12 pixels a second from 720, the frames stamped up to 40 ms late.
  const auto at = [](int ms) { return 720.0f - 12.0f * static_cast<float>(ms) / 1000.0f; };
  EXPECT_EQ(clock.SecondsLeft(at(0), 0), std::nullopt);
  EXPECT_EQ(clock.SecondsLeft(at(500), 500), std::nullopt);
  EXPECT_EQ(clock.SecondsLeft(at(30000), 30000), 30);
  EXPECT_EQ(clock.SecondsLeft(at(31000), 31000), 29);
  // Stamped 290 ms late, the pace measured says 29.26 s: still 29.
  EXPECT_EQ(clock.SecondsLeft(at(31010), 31300), 29);
  // A clock passing 2^31 in the middle of a count.
  kit::BarClock wrapping;
  const int32_t start = 0x7fffff00;
  EXPECT_EQ(wrapping.SecondsLeft(at(0), start), std::nullopt);
  const auto later = static_cast<int32_t>(static_cast<uint32_t>(start) + 20000u);
  EXPECT_EQ(wrapping.SecondsLeft(at(20000), later), 40);
  // The next game's bar is full again: a new count, unknown for a second.
  EXPECT_EQ(clock.SecondsLeft(at(0), 70000), std::nullopt);
  EXPECT_EQ(clock.SecondsLeft(at(2000), 72000), 58);
  EXPECT_EQ(clock.SecondsLeft(std::nullopt, 72016), std::nullopt);
  EXPECT_EQ(clock.SecondsLeft(at(2500), 72500), std::nullopt);
}

TEST(TextLayer, JsonCarriesEveryCharacterAndTheButtonsArea) {
  ShownText plain{u"Sag \"Hallo\"\\\nÖl ζ", {1, 2, 3, 4}, 16, false, {}};
  ShownText button{u"Zurück", {5, 6, 7, 8}, 16, true, {9, 10, 11, 12}};
  EXPECT_EQ(kit::TextsAsJson({}), "[]");
  EXPECT_EQ(kit::TextsAsJson({plain, button}),
            "[{\"t\":\"Sag \\\"Hallo\\\"\\\\\\u000a\xC3\x96l \xCE\xB6\",\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"s\":16},"
            "{\"t\":\"Zur\xC3\xBC"
            "ck\",\"x\":5,\"y\":6,\"w\":7,\"h\":8,\"s\":16,\"b\":[9,10,11,12]}]");
}

}  // namespace
