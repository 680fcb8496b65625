// The fourteen riddles, played through the real frame one key or character
// at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Placeholders in a script for the random level-12 string.
constexpr char16_t copyArrows = u'§';      // the arrow keys in the order shown
constexpr char16_t lastArrowWrong = u'¶';  // the same, but the last key the opposite one
// The same symbols as copyArrows, but arriving as typed text instead of keys, which level 12 must
// not accept.
constexpr char16_t typeArrows = u'¤';      // the symbols typed as characters

// Replaces the placeholders with what this run's arrow string asks for and copies everything else.
// It needs a started program with a non-empty arrow string, as it looks at the last key.
Text Expand(const StartedGame& play, const Text& script) {
  Text keys = play.ArrowKeys();
  Text wrongLast = keys;
  const char16_t last = wrongLast.back();
  // Swaps left with right and up with down; the final branch is reached only when the last key is
  // down. One wrong key at the very end is the closest miss possible.
  wrongLast.back() = last == left ? right : last == right ? left : last == up ? down : up;
  Text out;
  for (char16_t c : script) {
    if (c == copyArrows)
      out += keys;
    else if (c == lastArrowWrong)
      out += wrongLast;
    else if (c == typeArrows)
      out += play.game.arrowString;
    else
      out += c;
  }
  return out;
}

TEST(Levels, WhatThePlayerDoesSolvesTheLevelOnItsLastStepAndNearMissesDoNot) {
  struct Case {
    int32_t level;
    // The last character is the step under test: the rest is performed first and must not solve
    // the level on its own.
    Text script;
    bool solves;
    // Empty by default, so a row without answers also states that no question may appear.
    std::deque<bool> answers = {};  // to "Wirklich aufgeben?"
  };
  const Text tenSpaces(10, u' ');
  const Case cases[] = {
      {1, u"7↓", true},
      {1, u"↓7", false},
      {1, u"7 ↓", false},
      {1, u"7⏎", false},
      {1, u"7d", false},
      {2, u"42", true},
      {2, u"24", false},
      {2, u"4 2", false},
      {3, tenSpaces, true},
      {3, Text(9, u' '), false},
      {3, Text(9, u' ') + u"⏎", false},
      {4, u"↑↑↓↓←→←→ba", true},
      {4, u"↑↑↓↓←→←→BA", true},
      {4, u"uuddlrlrba", false},
      {4, u"UUDDLRLRba", false},
      {4, u"↑↑↓↓←→←→ab", false},
      {5, u"⎋", true, {true}},
      {5, u"☒", true, {true}},
      {5, u"⎋", false, {false}},
      {5, u"⏎⇲x", false},
      {6, u"goto 7", true},
      {6, u"GOTO 7", true},
      {6, u"goto7", false},
      {6, u"goto 8", false},
      {7, u"dreiköpfiger affe", true},
      {7, u"DREIKÖPFIGER AFFE", true},
      {7, u"dreikopfiger affe", false},
      {7, u"dreiköpfigeraffe", false},
      {8, u"490302270", true},
      {8, u"49030227", false},
      {9, u"der beste", true},
      {9, u"derbeste", false},
      {10, u"elite", true},
      {10, u"Elite", true},
      {10, u"elit", false},
      {11, u"fibonacci", true},
      {11, u"fibonaci", false},
      {12, Text(1, copyArrows), true},
      {12, Text(1, lastArrowWrong), false},
      {12, Text(1, typeArrows), false},
      {13, u"nichts", true},
      {13, u"NICHTS", true},
      {13, u"nicht", false},
      {14, u"⇲", true},
      {14, u"x", false},
      {14, u"X", false},  // typed: a small x, not the End key
  };
  // A new program for each row, so no keys, answers or boxes carry over from the one before.
  for (const auto& c : cases) {
    StartedGame play;
    // Expanded before the game starts, which works because the arrow string is made when the
    // program starts.
    const Text script = Expand(play, c.script);
    SCOPED_TRACE("level " + std::to_string(c.level) + ": " + kit::ToUtf8(script));
    play.kit.confirmAnswers = c.answers;
    play.StartGame(c.level);
    play.Frame();
    // All but the last step. For a script of one character, such as the Escape of level 5, this
    // performs nothing and the check below only confirms the starting level.
    play.Perform(script.substr(0, script.size() - 1));
    EXPECT_EQ(play.game.level, c.level) << "solved early";
    play.Perform(script.substr(script.size() - 1));
    EXPECT_EQ(play.game.level, c.solves ? c.level + 1 : c.level);
    if (!c.solves) {
      // A near miss must not count later either: one more frame looks at the same key history
      // again without new input.
      play.Frame();
      EXPECT_EQ(play.game.level, c.level);
    }
    EXPECT_EQ(play.game.screenState, game::playScreen);
    // The only box is the give-up question, once for each answer scripted.
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>(c.answers.size(), giveUpQuestion));
    ExpectIconsOfPlay(play.kit);
  }
}

TEST(Levels, TheWholeRunOfLevelsEndsInNameEntryWithFifteen) {
  StartedGame play;
  // One answer for the whole run, used by the Escape that solves level 5.
  play.kit.confirmAnswers = {true};
  play.StartGame();
  // In level order, with level n at index n - 1. Level 12 holds a placeholder and can only be
  // performed after Expand.
  const Text solutions[] = {u"7↓",        u"42",     Text(10, u' '),       u"↑↑↓↓←→←→ba",
                            u"⎋",         u"goto 7", u"dreiköpfiger affe", u"490302270",
                            u"der beste", u"elite",  u"fibonacci",         Text(1, copyArrows),
                            u"nichts",    u"⇲"};
  for (int32_t level = 1; level <= 14; ++level) {
    // Stops at the first level that was not solved, as the later solutions would then go to the
    // wrong level.
    ASSERT_EQ(play.game.level, level);
    play.Perform(Expand(play, solutions[level - 1]));
  }
  EXPECT_EQ(play.game.level, 15);
  // Solving level 14 only raises the level to 15. One more frame runs before the box and the name
  // entry are checked, and the level has to stay at 15 through it.
  play.Frame();
  EXPECT_EQ(play.DialogTexts(), (std::vector<Text>{giveUpQuestion, wowMessage}));
  EXPECT_EQ(play.game.screenState, game::nameEntryScreen);
  EXPECT_EQ(play.game.level, 15);
}

TEST(Levels, HintsShowTheirMessageOnceAndTheSolutionStillWorks) {
  struct Case {
    int32_t level;
    Text hint;
    Text message;
    Text solution;
  };
  const Case cases[] = {
      {1, u"nein", u"(^.^)\nDoch!\nAlles was du brauchst, hast du vor dir.", u"7↓"},
      {1, u"NEIN", u"(^.^)\nDoch!\nAlles was du brauchst, hast du vor dir.", u"7↓"},
      {2, u"help", u"Don't Panic!", u"42"},
      {2, u"hilfe", u"Don't Panic!", u"42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.hint));
    StartedGame play;
    play.StartGame(c.level);
    play.Perform(c.hint);
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>{c.message});
    EXPECT_EQ(play.game.level, c.level);
    // The hint's letters are gone from the history. Were they kept, the next frame would find the
    // word again and show the box a second time.
    EXPECT_TRUE(play.game.keyHistory.empty());
    play.Frame();
    EXPECT_EQ(play.kit.dialogs.size(), 1u) << "shown once";
    play.Perform(c.solution);
    EXPECT_EQ(play.game.level, c.level + 1);
    ExpectIconsOfPlay(play.kit);
  }
  // A hint belongs to its level.
  StartedGame play;
  play.StartGame(3);
  // Both words are hints, of level 1 and of level 2, typed here on level 3.
  play.Perform(u"nein help");
  EXPECT_TRUE(play.kit.dialogs.empty());
}

// What a level shows, call by call: the level line, DrawLevelTexts' two
// lines (drawn also when empty), then the extra lines.
struct Shown {
  Text text;
  // The y at which the text is drawn, after half of the scaled line height has been taken off its
  // centre.
  float top;
  int grey;
  float scale;
};

TEST(Levels, EachLevelShowsItsTextsInItsInkAndLeavesBlackAtScaleOne) {
  // Tops of the centred 16-pixel lines: level line at 0.2 of the height and
  // scale 2, big line at the centre and scale 2, small line at 0.8, extra
  // lines at 0.65, 0.75 and 0.85 (0.65f * 340 falls just short of 221).
  const auto levelLine = [](int n) { return Shown{u"Level: " + kit::IntToText(n), 52, 0, 2}; };
  // 0.5 * 340 is 170, less 16: 154.
  const auto big = [](const Text& t) { return Shown{t, 154, 128, 2}; };
  // 0.8 * 340 is 272, less 8 for half a line at scale 1: 264.
  const auto small = [](const Text& t) { return Shown{t, 264, 128, 1}; };
  // The centres are 221, 255 and 289, and 8 is taken off each. The first would give 213, but its
  // product lands just under 221 and is cut to a whole number, hence 212. The grey is passed in
  // because levels 10 and 13 draw these lines in black and level 5 in grey.
  const auto extra = [](int i, const Text& t, int grey) {
    return Shown{t, std::array{212.f, 247.f, 281.f}[i], grey, 1};
  };
  StartedGame arrows;  // any started program: the arrow string only depends on the clock at start
  // Row n - 1 belongs to level n. Level 1 has no level line, and level 13 has extra lines but
  // neither the big nor the small one, so the rows differ in length.
  const std::vector<Shown> expected[] = {
      {big(u"Du bekommst es schon raus"), small(u"")},
      {levelLine(2), big(u"Aller Anfang ist schwer, gut gemacht!"),
       small(u"Das hier ist leicht: es ist die Antwort auf alle Fragen")},
      {levelLine(3), big(u"Nun da du warm bist, können wir loslegen!"),
       small(u"Aber erst: Es ist eng hier, schaff doch bitte etwas Platz.")},
      {levelLine(4), big(u"Sehr viel besser!"), small(u"Contra +30")},
      {levelLine(5), big(u"Nur ein Weiser Mann..."), small(u""), extra(0, u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C", 128),
       extra(1, u"Beweise, dass alle nichttrivialen Nullstellen auf der mittleren Geraden", 128),
       extra(2, u"{s ϵ C| Re(s) = 1/2} liegen.", 128)},
      {levelLine(6), big(u"BASIC"), small(u"N00bs haben hier einen klaren Vorteil")},
      {levelLine(7), big(u"Hinter dir! Ein..."), small(u"")},
      {levelLine(8), big(u""), small(u"Wählen Sie den deutschen Bundestag!")},
      {levelLine(9), big(u"Wer sollte den WQV #37 gewinnen?"), small(u"")},
      {levelLine(10), big(u"Startposition auswählen:"), small(u""), extra(0, u"1. Ross 154 System", 0),
       extra(1, u"2. Mars im Sol System", 0), extra(2, u"3. Lave System", 0)},
      {levelLine(11), big(u"0112358"), small(u"13")},
      {levelLine(12), big(u"COPY"), small(arrows.game.arrowString)},
      {levelLine(13), extra(0, u"Schneller als Licht", 0), extra(1, u"Härter als Diamant", 0),
       extra(2, u"Schöner als Liebe", 0)},
      {levelLine(14), big(u"Alle guten Dinge kommen einmal zu einem"), small(u"")},
  };
  for (int32_t level = 1; level <= 14; ++level) {
    SCOPED_TRACE(level);
    StartedGame play;
    // The row for level 12 was built from another program's arrow string, so it is only valid if
    // both programs have the same one.
    ASSERT_EQ(play.game.arrowString, arrows.game.arrowString);
    play.StartGame(level);
    play.Frame();
    const auto texts = play.kit.TextLines();
    const auto& want = expected[level - 1];
    // Must hold before the loop, which uses the index of the expected list for the drawn one.
    ASSERT_EQ(texts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(kit::ToUtf8(want[i].text));
      EXPECT_EQ(texts[i].text, want[i].text);
      EXPECT_EQ(texts[i].y, want[i].top);
      EXPECT_EQ(texts[i].ink.r, want[i].grey);
      EXPECT_EQ(texts[i].ink.g, want[i].grey);
      EXPECT_EQ(texts[i].scale.x, want[i].scale);
      EXPECT_EQ(texts[i].scale.y, want[i].scale);
      // Centred on x = 360, give or take the truncated half pixel.
      const float middle =
          texts[i].x + static_cast<float>(play.kit.MeasureTextWidth(texts[i].text)) * want[i].scale / 2;
      // The width is measured unscaled, so it is multiplied by the scale before being halved.
      // Starting positions are whole pixels, so the middle can miss 360 slightly.
      EXPECT_LE(std::abs(middle - 360.0f), 1.0f);
    }
    // What is drawn next relies on these values: a level that left its grey or its scale of 2
    // behind would change the look of everything after it.
    EXPECT_EQ(play.kit.State().ink, (kit::Rgb{0, 0, 0}));
    EXPECT_EQ(play.kit.GetDrawScale().x, 1.0f);
    EXPECT_EQ(play.kit.GetDrawScale().y, 1.0f);
    EXPECT_EQ(play.kit.State().lineWidth, 1.0f);
  }
}

TEST(Levels, TheArrowStringIsTheSameInEveryGameOfARun) {
  StartedGame play;
  const Text shown = play.game.arrowString;
  // Two games in one program: starting a game must not make a new string, or the second round
  // would no longer find the one noted before the first.
  for (int game = 0; game < 2; ++game) {
    play.StartGame(12);
    play.Frame();
    ASSERT_TRUE(play.kit.FindText(shown));
    play.Perform(play.ArrowKeys());
    EXPECT_EQ(play.game.level, 13);
  }
}

TEST(Levels, GivingUpOnLevelFiveKeepsTheHistory) {
  // "goto 7" typed on level 5 solves level 6 in its first frame.
  StartedGame play;
  play.kit.confirmAnswers = {true};
  play.StartGame(5);
  // The seven characters do nothing on level 5 and stay in the history. The accepted Escape then
  // moves on to level 6 without clearing them.
  play.Perform(u"goto 7⎋");
  EXPECT_EQ(play.game.level, 6);
  play.Frame();
  EXPECT_EQ(play.game.level, 7);
}

// The first answer decides the level and the second the screen: yes then no goes on playing at
// level 6, while no then yes ends in name entry still at level 5.
TEST(Levels, LevelFiveAsksOncePerEscapeAndAgainForAPendingCloseRequest) {
  struct Case {
    bool closeRequest;
    std::deque<bool> answers;
    int32_t level;
    int32_t screenState;
  };
  const Case cases[] = {
      {false, {true}, 6, game::playScreen},
      {false, {false}, 5, game::playScreen},
      // The level's question takes Escape; the play screen's own check then
      // takes the close request and asks again.
      {true, {true, false}, 6, game::playScreen},
      {true, {true, true}, 6, game::nameEntryScreen},
      {true, {false, true}, 5, game::nameEntryScreen},
  };
  for (const auto& c : cases) {
    StartedGame play;
    play.kit.confirmAnswers = c.answers;
    play.StartGame(5);
    // Pressed directly on the kit so that Escape and the close request wait for the same frame.
    play.kit.Press(kit::key::escape);
    if (c.closeRequest) play.kit.RequestClose();
    play.Frame();
    // One question for each answer given, so neither request is dropped nor asked about twice.
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>(c.answers.size(), giveUpQuestion));
    EXPECT_EQ(play.game.level, c.level);
    EXPECT_EQ(play.game.screenState, c.screenState);
    ExpectIconsOfPlay(play.kit);
  }
}

}  // namespace
