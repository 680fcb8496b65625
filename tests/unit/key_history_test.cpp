// The keystroke history on the fake kit: each PollKeys is one play frame's
// look at the keyboard.
#include "riddles/key_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_kit.h"
#include "kit/text.h"

namespace {

using fake::FakeKit;
using game::Game;
using kit::Text;

class KeyHistory : public ::testing::Test {
 protected:
  // The history read oldest to newest, the way a sequence is written.
  Text Tokens() const {
    Text tokens;
    for (auto record = game.keyHistory.rbegin(); record != game.keyHistory.rend(); ++record) {
      EXPECT_EQ(record->token.size(), 1u);
      tokens += record->token;
    }
    return tokens;
  }
  void TypeOnePerFrame(const Text& text) {
    for (char16_t c : text) {
      kit.Type(Text(1, c));
      game::PollKeys(game);
    }
  }

  FakeKit kit;
  Game game{kit};
};

TEST_F(KeyHistory, KeepsTheNewestTwentyTokens) {
  TypeOnePerFrame(u"abcdefghijklmnopqrstuvwxy");  // 25
  EXPECT_EQ(game.keyHistory.size(), 20u);
  EXPECT_EQ(Tokens(), u"fghijklmnopqrstuvwxy");
  EXPECT_EQ(game.keyHistory.front().token, u"y");

  // Exactly 20 is kept whole, and PushKey alone keeps the limit too.
  game.keyHistory.clear();
  for (int i = 0; i < 20; ++i) game::PushKey(game, u"z");
  EXPECT_EQ(game.keyHistory.size(), 20u);
  game::PushKey(game, u"!");
  EXPECT_EQ(game.keyHistory.size(), 20u);
  EXPECT_EQ(game.keyHistory.front().token, u"!");
}

TEST_F(KeyHistory, MatchesTheNewestTokensAndEmptiesTheWholeHistory) {
  struct Case {
    Text history;  // oldest to newest
    Text sequence;
    bool matches;
  };
  const Case cases[] = {
      {u"xy42", u"42", true},  // older tokens do not matter, and go too
      {u"42", u"42", true},    // exactly as long as the history
      {u"42x", u"42", false},  // the newest token must be the last character
      {u"24", u"42", false},   // order counts
      {u"2", u"42", false},    // fewer tokens than the sequence
      {u"", u"42", false},     //
      {u"e", u"E", false},     // case-sensitive: typed e is not Enter
      {u"7D", u"7D", true},    // a typed digit, then the Down token
      {u"abc", u"", true},     // the empty sequence matches at once
      {u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrst", true},
      {u"bcdefghijklmnopqrstu", u"abcdefghijklmnopqrstu", false},  // 21 can never match
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.history) + " / " + kit::ToUtf8(c.sequence));
    game.keyHistory.clear();
    for (char16_t token : c.history) game::PushKey(game, Text(1, token));
    EXPECT_EQ(game::MatchSequence(game, c.sequence), c.matches);
    // A match leaves nothing behind; a failed one changes nothing.
    EXPECT_EQ(Tokens(), c.matches ? Text() : c.history);
  }
}

TEST_F(KeyHistory, ASecondMatchInTheSameFrameFails) {
  TypeOnePerFrame(u"xy42");
  EXPECT_TRUE(game::MatchSequence(game, u"42"));
  EXPECT_FALSE(game::MatchSequence(game, u"42"));
}

TEST_F(KeyHistory, TypedCharactersBecomeSmallTokensAndControlCodesNone) {
  struct Case {
    Text typed;
    Text token;  // empty: nothing recorded
  };
  // E and X are small letters here, never the Enter and End tokens.
  const Case cases[] = {
      {u"a", u"a"}, {u"A", u"a"}, {u"Ö", u"ö"}, {u"Ä", u"ä"},   {u"Ü", u"ü"},   {u"E", u"e"},
      {u"X", u"x"}, {u"7", u"7"}, {u" ", u" "}, {u"ß", u"ß"},   {u"×", u"×"},   {u"<", u"<"},
      {u"\b", u""}, {u"\t", u""}, {u"\r", u""}, {u"\x1b", u""}, {u"\x1f", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.typed));
    game.keyHistory.clear();
    kit.Type(c.typed);
    game::PollKeys(game);
    EXPECT_EQ(Tokens(), c.token);
    EXPECT_EQ(kit.TypedQueueSize(), 0u);  // taken even when dropped
  }
}

TEST_F(KeyHistory, SpecialKeysGiveOneCapitalTokenEachHoweverOftenPressed) {
  struct Case {
    int key;
    int presses;
    Text tokens;
  };
  // Escape is the play screen's, not a token.
  const Case cases[] = {
      {kit::key::enter, 1, u"E"}, {kit::key::up, 2, u"U"},    {kit::key::down, 3, u"D"},
      {kit::key::left, 1, u"L"},  {kit::key::right, 1, u"R"}, {kit::key::end, 1, u"X"},
      {kit::key::escape, 1, u""}, {kit::key::home, 1, u""},   {kit::key::del, 1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    game.keyHistory.clear();
    kit.Press(c.key, c.presses);
    game::PollKeys(game);
    EXPECT_EQ(Tokens(), c.tokens);
    game::PollKeys(game);  // the presses were used up
    EXPECT_EQ(Tokens(), c.tokens);
  }
  // Escape (pressed in the table above) is left for the play screen.
  EXPECT_EQ(kit.PendingKeyHits(kit::key::escape), 1);
}

TEST_F(KeyHistory, EnterGivesOneTokenAndItsControlCharacterNothing) {
  // A real Enter press queues code 13 as well as counting the key.
  kit.Type(u"\r");
  kit.Press(kit::key::enter);
  game::PollKeys(game);
  EXPECT_EQ(Tokens(), u"E");
}

TEST_F(KeyHistory, WithinAFrameTheTypedCharacterComesFirstThenTheKeysInFixedOrder) {
  kit.Type(u"7");
  for (int key : {kit::key::end, kit::key::right, kit::key::left, kit::key::down, kit::key::up, kit::key::enter})
    kit.Press(key);
  game::PollKeys(game);
  EXPECT_EQ(Tokens(), u"7EUDLRX");
}

TEST_F(KeyHistory, FastTypingIsRecordedOnePerFrameInOrder) {
  // 7, 7 and Down within one frame: 7 and D now, the second 7 next frame.
  kit.Type(u"77");
  kit.Press(kit::key::down);
  game::PollKeys(game);
  EXPECT_EQ(Tokens(), u"7D");
  game::PollKeys(game);
  EXPECT_EQ(Tokens(), u"7D7");
  game::PollKeys(game);
  EXPECT_EQ(Tokens(), u"7D7");
}

}  // namespace
