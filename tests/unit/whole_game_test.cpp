// A whole game through the fake kit, typed as a player types: one key or
// character a frame, from the menu to "Ende", compared with the exact bytes
// of the score file it leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fake/fake_kit.h"
#include "kit/text.h"
#include "shell/main_loop.h"

#ifndef SEVENDOWN_TEST_DATA
#error "SEVENDOWN_TEST_DATA must name tests/data"
#endif

namespace {

using fake::FakeKit;
using fake::ReadBytes;
using kit::Text;

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(SEVENDOWN_TEST_DATA) / "before_game.H.score",
                               kit.FileRoot() / "H.score");
    kit.now = 1000;
    timer = game::StartUp(game);
  }

  void Frame() {
    game::RunFrame(game);
    timer->Wait();
  }
  void Type(const Text& text) {
    for (char16_t c : text) {
      kit.Type(Text(1, c));
      Frame();
    }
  }
  void Press(int key) {
    kit.Press(key);
    Frame();
  }
  void ClickAt(int x, int y) {
    kit.MoveMouse(x, y);
    Frame();  // the pointer is over the button: hover
    kit.Click();
    Frame();
  }

  FakeKit kit;
  game::Game game{kit};
  std::unique_ptr<kit::Timer> timer;
};

TEST_F(WholeGame, AllFourteenLevelsThenNameScoreListAndEnde) {
  using namespace kit::key;
  Frame();
  ClickAt(360, 85);  // "Spielen"
  ASSERT_EQ(game.screenState, game::playScreen);
  ASSERT_EQ(game.level, 1);

  Type(u"7");
  Press(down);
  Type(u"42");
  Type(u"          ");
  for (int key : {up, up, down, down, left, right, left, right}) Press(key);
  Type(u"BA");  // capitals are recorded small
  kit.confirmAnswers = {true};
  Press(escape);  // level 5: give up, and accept
  Type(u"goto 7");
  Type(u"dreiköpfiger affe");
  Type(u"490302270");
  Type(u"der beste");
  Type(u"elite");
  Type(u"fibonacci");
  ASSERT_EQ(game.level, 12);
  Frame();
  // Read the arrows off the screen, as a player does.
  const auto texts = kit.TextsDrawn();
  const auto arrows = std::find_if(texts.begin(), texts.end(), [](const Text& t) {
    return t.size() == 15 && t.find_first_not_of(u"<^>v") == Text::npos;
  });
  ASSERT_NE(arrows, texts.end());
  for (char16_t arrow : *arrows) Press(arrow == u'<' ? left : arrow == u'^' ? up : arrow == u'>' ? right : down);
  Type(u"nichts");
  Press(end);
  ASSERT_EQ(game.level, 15);
  Frame();  // the "Wow" message, then the name entry
  ASSERT_EQ(game.screenState, game::nameEntryScreen);

  Type(u"Jörg");
  Press(enter);
  ASSERT_EQ(game.screenState, game::scoreListScreen);
  Frame();
  const auto first = kit.FindText(u"Jörg");
  ASSERT_TRUE(first);
  EXPECT_EQ(kit.FindText(u"1.")->y, first->y);
  const auto level = kit.FindText(u"15");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->y, first->y);

  ClickAt(360, 272);  // "Zurück"
  ASSERT_EQ(game.screenState, game::menuScreen);
  kit.confirmAnswers = {true};
  kit.MoveMouse(360, 255);
  Frame();
  kit.Click();
  try {
    Frame();  // "Ende", and OK
    FAIL() << "the program did not end";
  } catch (const fake::ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
  }

  std::vector<std::pair<Text, bool>> boxes;
  for (const auto& dialog : kit.dialogs) boxes.emplace_back(dialog.text, dialog.warn);
  EXPECT_EQ(boxes, (std::vector<std::pair<Text, bool>>{{u"Wirklich aufgeben?", true},
                                                       {u"Wow, du hast das Spiel durchgespielt!", false},
                                                       {u"Wirklich beenden?", true}}));
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"),
            ReadBytes(std::filesystem::path(SEVENDOWN_TEST_DATA) / "after_game.H.score"));
}

}  // namespace
