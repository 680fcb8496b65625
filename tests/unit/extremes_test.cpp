// The far ends of what the game takes in: a very long name, and levels at
// the ends of 32 bits in "H.score".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "end_status.h"
#include "game_fixture.h"
#include "kit/text.h"
#include "score_bytes.h"
#include "scores/score_table.h"
#include "shell/main_loop.h"

namespace {

using fake::EndStatus;
using game_test::StartedGame;
using kit::Text;

TEST(Extremes, AHundredThousandCharacterNameIsEnteredSavedLoadedAndShown) {
  Text name;
  for (int i = 0; i < 100000; ++i) name += static_cast<char16_t>(u'a' + i % 26);
  std::filesystem::path file;
  StartedGame first;
  first.game.level = 15;
  first.game.screenState = game::nameEntryScreen;
  // One character a frame, as the player types them.
  for (char16_t c : name) {
    first.kit.Type(Text(1, c));
    first.Frame();
  }
  ASSERT_TRUE(first.game.playerName == name);
  first.kit.Press(kit::key::enter);
  first.Frame();
  ASSERT_EQ(first.game.screenState, game::scoreListScreen);
  EXPECT_EQ(EndStatus([&] { first.kit.TerminateProgram(); }), 0);
  const auto size = std::filesystem::file_size(first.kit.FileRoot() / "H.score");

  StartedGame second(first.kit.FileRoot() / "H.score");
  game::SortScores(second.game);
  // (Not EXPECT_EQ: a failure would print the name twice.)
  EXPECT_TRUE(second.game.scoreList.front().name == name);
  EXPECT_EQ(second.game.scoreList.front().level, 15);
  second.game.screenState = game::scoreListScreen;
  second.Frame();
  EXPECT_TRUE(second.kit.FindText(name).has_value());
  EXPECT_GE(size, 100000u);
}

TEST(Extremes, LevelsAtTheEndsOf32BitsLoadSortAndSave) {
  fake::FakeKit writer;
  const std::pair<std::string, int32_t> rows[] = {
      {"min", INT32_MIN},  {"max", INT32_MAX}, {"zero", 0}, {"m1", -1},          {"p1", 1},
      {"max2", INT32_MAX}, {"a", 5},           {"b", -5},   {"min2", INT32_MIN}, {"c", 9}};
  std::string bytes;
  for (const auto& [name, level] : rows) bytes += fake::ScoreRecord(name, level);
  fake::WriteBytes(writer.FileRoot() / "H.score", bytes);
  StartedGame program(writer.FileRoot() / "H.score");
  game::SortScores(program.game);
  std::vector<int32_t> levels;
  for (const auto& row : program.game.scoreList) levels.push_back(row.level);
  EXPECT_EQ(levels, (std::vector<int32_t>{INT32_MAX, INT32_MAX, 9, 5, 1, 0, -1, -5, INT32_MIN, INT32_MIN}));
  // Loaded reversed, so the equal ones have swapped.
  EXPECT_EQ(program.game.scoreList[0].name, u"max2");
  EXPECT_EQ(program.game.scoreList[8].name, u"min2");
  game::SaveScores(program.game);

  StartedGame again(program.kit.FileRoot() / "H.score");
  game::SortScores(again.game);
  EXPECT_EQ(again.game.scoreList[0].name, u"max");
  EXPECT_EQ(again.game.scoreList[0].level, INT32_MAX);
  EXPECT_EQ(again.game.scoreList[9].name, u"min2");
  EXPECT_EQ(again.game.scoreList[9].level, INT32_MIN);
}

TEST(Extremes, TheFakeKitsWidthOfALinePast2To31PixelsIsTheLargestInt) {
  fake::FakeKit kit;
  // 8 pixels a unit: this many make 2^31.
  const Text line(std::size_t{1} << 28, u'a');
  EXPECT_EQ(kit.MeasureTextWidth(kit::TextView(line).substr(1)), std::numeric_limits<int>::max() - 7);
  EXPECT_EQ(kit.MeasureTextWidth(line), std::numeric_limits<int>::max());
}

// The SDL kit's width of a line past 2^31 pixels (some 130 million 'W's):
// the largest int.
class SaturatingKit final : public fake::FakeKit {
 public:
  int MeasureTextWidth(kit::TextView text) override {
    return text.size() >= 1000 ? std::numeric_limits<int>::max() : FakeKit::MeasureTextWidth(text);
  }
};

TEST(Extremes, ANameOfTheLargestWidthIsCentredFarLeftAndTheOtherRowsStay) {
  const auto drawn = [](const Text& first) {
    SaturatingKit kit;
    game::Game game{kit};
    const auto timer = game::StartUp(game);
    game.scoreList.front().name = kit::SharedText(first);
    game.screenState = game::scoreListScreen;
    game::RunFrame(game);
    return kit.TextLines();
  };
  const Text wide(1000, u'W');
  const auto frame = drawn(wide);
  const auto usual = drawn(u"Kelvo");
  ASSERT_EQ(frame.size(), usual.size());
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].text != wide) {
      EXPECT_EQ(frame[i].x, usual[i].x) << kit::ToUtf8(frame[i].text);
      EXPECT_EQ(frame[i].y, usual[i].y) << kit::ToUtf8(frame[i].text);
      continue;
    }
    // Half the width left of the centre, to single precision's 128 pixels
    // there; on its row.
    EXPECT_TRUE(std::isfinite(frame[i].x));
    EXPECT_NEAR(frame[i].x, 360.0 - 1073741823.5, 128);
    EXPECT_EQ(frame[i].y, usual[i].y);
  }
}

}  // namespace
