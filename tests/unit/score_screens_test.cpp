// The score list and the name entry through the real frame routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "game_fixture.h"
#include "kit/text.h"
#include "score_bytes.h"
#include "scores/score_table.h"
#include "shell/main_loop.h"

namespace {

using fake::TextDrawn;
using game_test::Row;
using game_test::StartedGame;
using kit::Text;

// On the given screen.
struct Screens : StartedGame {
  explicit Screens(int32_t screen) { Show(screen); }
  // The left edge DrawTextCentred gives a text of the fake's font at scale 1.
  float Left(const Text& text, float centre) { return centre - static_cast<float>(kit.MeasureTextWidth(text) / 2); }
};

TEST(ScoreList, ShowsRankNameAndLevelOfTheTenBestAndNothingAfterThem) {
  Screens s(game::scoreListScreen);
  s.game.scoreList.clear();
  // Levels run from 50 down to -50 in steps of 10, already best first, so the tenth row has -40
  // and "Name10" at -50 is the one too many.
  for (int32_t i = 0; i < 11; ++i) s.game.scoreList.push_back(Row(u"Name" + kit::IntToText(i), 50 - 10 * i));
  // An empty name still has to give a text of its own, or the texts expected below would slip by
  // one.
  s.game.scoreList[3].name = kit::SharedText(u"");
  s.Frame();

  std::vector<Text> expected;
  for (int32_t r = 0; r < 10; ++r) {
    const auto& row = s.game.scoreList[static_cast<std::size_t>(r)];
    const Text texts[] = {kit::IntToText(r + 1) + u".", Text(row.name.View()), kit::IntToText(row.level)};
    const float centres[] = {180, 360, 540};
    const auto drawn = s.kit.TextLines();
    for (int column = 0; column < 3; ++column) {
      expected.push_back(texts[column]);
      // Text and height must both match, so a text drawn in another row counts as missing: row 0
      // is at y 12, row 9 at 20 * 9 + 12 = 192.
      const auto call = std::find_if(drawn.begin(), drawn.end(), [&](const TextDrawn& c) {
        return c.text == texts[column] && c.y == static_cast<float>(20 * r + 12);
      });
      ASSERT_NE(call, drawn.end()) << "row " << r << " column " << column;
      EXPECT_EQ(call->x, s.Left(texts[column], centres[column])) << "row " << r << " column " << column;
      // Whatever way led here left black ink at scale 1.
      EXPECT_EQ(call->ink, (kit::Rgb{0, 0, 0}));
      EXPECT_EQ(call->scale.x, 1.0f);
    }
  }
  // The button's label follows the 30 table texts. Comparing the whole list checks the drawing
  // order too, and that nothing else is drawn.
  expected.push_back(u"Zurück");
  EXPECT_EQ(s.kit.TextsDrawn(), expected);
  // The expected texts were built with the kit's own IntToText, so a few are pinned as literals:
  // index 27 is 3 * 9, the tenth rank, and 29 its level, 50 - 90 = -40.
  EXPECT_EQ(expected[0], u"1.");
  EXPECT_EQ(expected[27], u"10.");
  EXPECT_EQ(expected[29], u"-40");
  EXPECT_FALSE(s.kit.FindText(u"Name10"));
}

// Looks at the draw commands themselves, which tell a shared text from a plain one. Identical asks
// for the very same text, where equal characters would not be enough.
TEST(ScoreList, DrawsEachNameAsTheRowsOwnSharedText) {
  Screens s(game::scoreListScreen);
  s.Frame();
  std::size_t found = 0;
  for (const auto& command : s.kit.Frame().Commands()) {
    const auto* text = std::get_if<kit::draw::TextLine>(&command);
    if (!text || !text->isShared) continue;
    // Checked before the index is used, so an extra shared text fails here instead of reading past
    // the ten rows.
    ASSERT_LT(found, 10u);
    EXPECT_TRUE(text->shared.Identical(s.game.scoreList[found].name)) << "row " << found;
    ++found;
  }
  // Without this count a frame that shares no text at all would pass.
  EXPECT_EQ(found, 10u);
}

TEST(ScoreList, ZurueckLeadsBackToTheMenu) {
  struct Case {
    int x, y;
    int clicks;
    int32_t screen;
  };
  // The point 233,257 still counts as on the button while y 256 does not, which fixes where the
  // clickable area begins.
  const Case cases[] = {
      {360, 272, 1, game::menuScreen},      {233, 257, 1, game::menuScreen},
      {360, 256, 1, game::scoreListScreen},  // on the border
      {360, 272, 2, game::scoreListScreen},  // a double press is no click
      {360, 272, 0, game::scoreListScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.clicks);
    Screens s(game::scoreListScreen);
    s.kit.MoveMouse(c.x, c.y);
    s.kit.Click(c.clicks);
    s.Frame();
    EXPECT_EQ(s.game.screenState, c.screen);
    // The frame of the click still draws the score list, so the label is there even when the state
    // has already moved to the menu.
    const auto label = s.kit.FindText(u"Zurück");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->y, 272 - 8);
  }
}

TEST(NameEntry, ShowsTheLevelReachedAndTheNameBeingTyped) {
  Screens s(game::nameEntryScreen);
  s.game.level = 15;
  s.game.playerName = u"Ann";
  // Leaves a grey ink behind, so black text below proves that the name entry sets its own colour.
  s.kit.SetColor(99, 99, 99);
  s.Frame();
  ASSERT_EQ(s.kit.TextsDrawn(), (std::vector<Text>{u"Du hast Level 15 erreicht!", u"Dein name: Ann<"}));
  const auto texts = s.kit.TextLines();
  const TextDrawn& title = texts[0];
  EXPECT_EQ(title.ink, (kit::Rgb{0, 0, 0}));
  EXPECT_EQ(title.scale.x, 2.0f);
  EXPECT_EQ(title.x, 360 - 26 * 8);  // 26 characters, doubled and halved
  EXPECT_EQ(title.y, 68 - 16);
  const TextDrawn& name = texts[1];
  EXPECT_EQ(name.ink, (kit::Rgb{0, 0, 0}));
  EXPECT_EQ(name.scale.x, 1.0f);
  EXPECT_EQ(name.x, 144);
  EXPECT_EQ(name.y, 170);
  // The title's scale of 2 must not stay set for whatever is drawn next.
  EXPECT_EQ(s.kit.GetDrawScale().x, 1.0f);
  EXPECT_EQ(s.kit.State().ink, (kit::Rgb{0, 0, 0}));
}

TEST(NameEntry, TakesOneTypedCharacterAFrameAndNeverAControlCode) {
  Screens s(game::nameEntryScreen);
  // Backspace, Tab, Enter and Escape arrive as typed codes too; without
  // their key presses they do nothing at all.
  s.kit.Type(u"a\b\tb\r\x1b\x1f \u00e4");
  // Nine codes are typed but ten frames run: the last one finds the queue empty and must leave the
  // name alone.
  const Text after[] = {u"a", u"a", u"a", u"ab", u"ab", u"ab", u"ab", u"ab ", u"ab \u00e4", u"ab \u00e4"};
  for (const auto& name : after) {
    // A frame draws the name before it takes the typed character, so the text on screen is one
    // frame behind playerName.
    const Text shownBefore = s.game.playerName;
    s.Frame();
    EXPECT_EQ(s.game.playerName, name);
    EXPECT_EQ(s.kit.TextsDrawn().back(), u"Dein name: " + shownBefore + u"<");
  }
  EXPECT_EQ(s.game.screenState, game::nameEntryScreen);
  EXPECT_EQ(s.game.scoreList.size(), 10u);
}

// The file keeps one byte per character: the name takes what it can give
// back as typed, and any other character takes its frame and types nothing.
TEST(NameEntry, TakesOnlyCharactersTheScoreFileGivesBack) {
  struct Case {
    const char* what;
    Text typed;
    Text name;
  };
  // A refused character drops out and its neighbours stay. The emoji is two code units, so its
  // case runs four frames to arrive at "xy".
  const Case cases[] = {
      {"German letters", u"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df", u"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df"},
      {"dead-key letters", u"\u00e9\u00e8\u00ea\u00e0\u00f1\u00e7", u"\u00e9\u00e8\u00ea\u00e0\u00f1\u00e7"},
      {"the ends of ASCII's and Latin-1's printable ranges", u" ~\u00a0\u00ff", u" ~\u00a0\u00ff"},
      {"Cyrillic and the euro sign", u"\u0416\u0430\u043d\u043d\u0430\u20ac", u""},
      {"among letters the file holds", u"A\u0416b\u20acc\u0100", u"Abc"},
      {"just past Latin-1, and the last code unit", u"\u0100\uffff", u""},
      {"past U+FFFF, as two surrogates", u"x\U0001F600y", u"xy"},
      {"DEL and the C1 controls", u"a\u007f\u0080\u009fb", u"ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s(game::nameEntryScreen);
    // Level 100 outranks the default rows, so the new row is among the ten shown and saved, and
    // can be found again by its level.
    s.game.level = 100;
    s.kit.Type(c.typed);
    // Each code unit takes a frame of its own.
    for (std::size_t i = 0; i < c.typed.size(); ++i) s.Frame();
    EXPECT_EQ(s.kit.TypedQueueSize(), 0u);
    EXPECT_EQ(s.game.playerName, c.name);
    s.kit.Press(kit::key::enter);
    s.Frame();
    ASSERT_EQ(s.game.screenState, game::scoreListScreen);
    s.Frame();
    EXPECT_TRUE(s.kit.FindText(c.name)) << "the list shows the name as entered";

    // What the file gives back to the next run is what the list showed.
    game::SaveScores(s.game);
    // A second game on the same kit reads the same folder, as the next run of the program would.
    game::Game next(s.kit);
    game::LoadScores(next);
    ASSERT_EQ(next.scoreList.size(), 10u);
    // Loading puts each row at the front and so does not leave the best one first; the row is
    // looked up by level because its name is what is being checked.
    const auto row = std::find_if(next.scoreList.begin(), next.scoreList.end(),
                                  [](const game::ScoreEntry& entry) { return entry.level == 100; });
    ASSERT_NE(row, next.scoreList.end());
    EXPECT_EQ(row->name, c.name);
  }
}

TEST(NameEntry, EnterAndBackspaceInOneFrame) {
  struct Case {
    const char* what;
    Text name, typed;
    bool enter, backspace;
    Text stored;  // when enter
    Text nameAfter;
    std::size_t stillQueued;
  };
  // Together the cases fix the order within a frame: one typed code is taken, then Enter stores
  // the name, then Backspace shortens it. "Ann" with both keys stores "Ann" and leaves "An"; with
  // "abc" queued, Enter stores "a" and two codes wait.
  const Case cases[] = {
      {"enter", u"Ann", u"", true, false, u"Ann", u"Ann", 0},
      {"a typed character and enter", u"Ann", u"x", true, false, u"Annx", u"Annx", 0},
      {"enter with its own typed code", u"Ann", u"\r", true, false, u"Ann", u"Ann", 0},
      {"enter and backspace", u"Ann", u"", true, true, u"Ann", u"An", 0},
      {"enter with an empty name", u"", u"", true, false, u"", u"", 0},
      {"enter before the queue is taken", u"", u"abc", true, false, u"a", u"a", 2},
      {"backspace", u"Ann", u"\b", false, true, u"", u"An", 0},
      {"backspace on an empty name", u"", u"", false, true, u"", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s(game::nameEntryScreen);
    s.game.level = 100;  // above every default row: the new one ranks first
    s.game.playerName = c.name;
    s.kit.Type(c.typed);
    if (c.enter) s.kit.Press(kit::key::enter);
    if (c.backspace) s.kit.Press(kit::key::backspace);
    s.Frame();

    EXPECT_EQ(s.game.playerName, c.nameAfter);
    EXPECT_EQ(s.kit.TypedQueueSize(), c.stillQueued);
    EXPECT_EQ(s.game.screenState, c.enter ? game::scoreListScreen : game::nameEntryScreen);
    ASSERT_EQ(s.game.scoreList.size(), c.enter ? 11u : 10u);
    if (c.enter) {
      EXPECT_EQ(s.game.scoreList[0].name, c.stored);
      EXPECT_EQ(s.game.scoreList[0].level, 100);
    }
  }
}

TEST(NameEntry, EnterStoresTheRowFirstAmongEqualsAndTheListShowsItNextFrame) {
  Screens s(game::nameEntryScreen);
  s.game.scoreList.clear();
  // Levels repeat 0, 1, 2, so old1, old4 and old7 share level 1 with Ann, whose row has to land
  // ahead of all three.
  for (int32_t i = 0; i < 10; ++i) game::AddScore(s.game, u"old" + kit::IntToText(i), i % 3);
  s.game.level = 1;
  s.game.playerName = u"Ann";
  s.kit.Press(kit::key::enter);
  s.kit.Press(kit::key::escape);
  s.kit.Press(kit::key::left);
  s.Frame();
  // The frame of Enter is still the name entry's.
  EXPECT_EQ(s.kit.TextsDrawn(), (std::vector<Text>{u"Du hast Level 1 erreicht!", u"Dein name: Ann<"}));
  Text order;
  for (const auto& row : s.game.scoreList) order.append(row.name).append(u" ");
  EXPECT_EQ(order, u"old8 old5 old2 Ann old7 old4 old1 old9 old6 old3 old0 ");

  s.Frame();
  const auto texts = s.kit.TextsDrawn();
  ASSERT_EQ(texts.size(), 31u);
  // Three texts a row put the fourth row at index 9, behind the three rows of level 2.
  EXPECT_EQ(texts[9], u"4.");
  EXPECT_EQ(texts[10], u"Ann");
  EXPECT_FALSE(s.kit.FindText(u"old0"));
  // Keys the name entry does not read wait for the next game.
  EXPECT_EQ(s.kit.PendingKeyHits(kit::key::escape), 1);
  EXPECT_EQ(s.kit.PendingKeyHits(kit::key::left), 1);
}

TEST(NameEntry, TheNameStaysForTheNextGame) {
  Screens s(game::nameEntryScreen);
  s.game.level = 30;  // above the default rows
  s.kit.Type(u"Bo");
  // One frame for each letter. With Enter pressed too early, the row would be stored before the
  // "o" was taken.
  s.Frame();
  s.Frame();
  s.kit.Press(kit::key::enter);
  s.Frame();
  ASSERT_EQ(s.game.screenState, game::scoreListScreen);

  // The next game ends in the name entry again.
  s.game.level = 60;
  // Nothing here touches playerName, so the name shown next must have survived the first game.
  s.game.screenState = game::nameEntryScreen;
  s.Frame();
  EXPECT_EQ(s.kit.TextsDrawn().back(), u"Dein name: Bo<");
  s.kit.Press(kit::key::enter);
  s.Frame();
  ASSERT_EQ(s.game.scoreList.size(), 12u);
  EXPECT_EQ(s.game.scoreList[0].name, u"Bo");
  EXPECT_EQ(s.game.scoreList[0].level, 60);
  EXPECT_EQ(s.game.scoreList[1].name, u"Bo");
}

TEST(NameEntry, ALongNameIsDrawnStoredAndSavedInFull) {
  Screens s(game::nameEntryScreen);
  s.game.level = 100;
  Text typed;
  // The kit's queue holds 256, so in two batches.
  for (char16_t c : {u'x', u'y'}) {
    // The 400 characters do not fit the queue at once, so 200 frames empty it before the second
    // batch is typed.
    const Text batch(200, c);
    s.kit.Type(batch);
    for (int i = 0; i < 200; ++i) s.Frame();
    typed += batch;
  }
  EXPECT_EQ(s.game.playerName, typed);
  s.kit.Press(kit::key::enter);
  s.Frame();
  EXPECT_EQ(s.kit.TextsDrawn().back(), u"Dein name: " + typed + u"<");
  ASSERT_EQ(s.game.scoreList[0].name, typed);

  game::SaveScores(s.game);
  const std::string bytes = fake::ReadBytes(s.kit.FileRoot() / "H.score");
  // The level of 100 puts this record first in the file: 4 bytes of length, 400 of name and 4 of
  // level.
  EXPECT_EQ(bytes.substr(0, 4 + 400 + 4), fake::ScoreRecord(std::string(200, 'x') + std::string(200, 'y'), 100));
}

}  // namespace
