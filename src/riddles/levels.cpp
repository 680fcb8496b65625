#include "riddles/levels.h"

#include <array>
#include <span>
#include <string_view>

#include "game/draw.h"
#include "kit/text.h"
#include "riddles/key_history.h"

namespace game {
namespace {

using Line = std::u16string_view;

// A sequence that only answers with a message.
struct Hint {
  Line sequence;
  Line message;
};

enum class Solution {
  sequence,    // typing or pressing `answer`
  givingUp,    // accepting "Wirklich aufgeben?"
  copyArrows,  // pressing the arrow keys for arrowString, which is also the small text
};

struct Level {
  Line bigText = {};
  Line smallText = {};
  bool levelTexts = true;
  std::span<const Line> extraLines = {};
  int extraGrey = 0;
  std::span<const Hint> hints = {};
  Solution solution = Solution::sequence;
  Line answer = {};
};

constexpr std::array<float, 3> extraLineHeights = {0.65f, 0.75f, 0.85f};

constexpr Hint level1Hints[] = {{u"nein", u"(^.^)\nDoch!\nAlles was du brauchst, hast du vor dir."}};
constexpr Hint level2Hints[] = {{u"help", u"Don't Panic!"}, {u"hilfe", u"Don't Panic!"}};

constexpr Line level5Lines[] = {
    u"ζ(s) = Ʃ(n=1;∞){1/n²}, s ϵ C",
    u"Beweise, dass alle nichttrivialen Nullstellen auf der mittleren Geraden",
    u"{s ϵ C| Re(s) = 1/2} liegen.",
};
constexpr Line level10Lines[] = {u"1. Ross 154 System", u"2. Mars im Sol System", u"3. Lave System"};
constexpr Line level13Lines[] = {u"Schneller als Licht", u"Härter als Diamant", u"Schöner als Liebe"};

constexpr std::array<Level, levelCount> levels = {{
    {.bigText = u"Du bekommst es schon raus", .hints = level1Hints, .answer = u"7D"},
    {.bigText = u"Aller Anfang ist schwer, gut gemacht!",
     .smallText = u"Das hier ist leicht: es ist die Antwort auf alle Fragen",
     .hints = level2Hints,
     .answer = u"42"},
    {.bigText = u"Nun da du warm bist, können wir loslegen!",
     .smallText = u"Aber erst: Es ist eng hier, schaff doch bitte etwas Platz.",
     .answer = u"          "},
    {.bigText = u"Sehr viel besser!", .smallText = u"Contra +30", .answer = u"UUDDLRLRba"},
    {.bigText = u"Nur ein Weiser Mann...", .extraLines = level5Lines, .extraGrey = 128, .solution = Solution::givingUp},
    {.bigText = u"BASIC", .smallText = u"N00bs haben hier einen klaren Vorteil", .answer = u"goto 7"},
    {.bigText = u"Hinter dir! Ein...", .answer = u"dreiköpfiger affe"},
    {.smallText = u"Wählen Sie den deutschen Bundestag!", .answer = u"490302270"},
    {.bigText = u"Wer sollte den WQV #37 gewinnen?", .answer = u"der beste"},
    {.bigText = u"Startposition auswählen:", .extraLines = level10Lines, .answer = u"elite"},
    {.bigText = u"0112358", .smallText = u"13", .answer = u"fibonacci"},
    {.bigText = u"COPY", .solution = Solution::copyArrows},
    {.levelTexts = false, .extraLines = level13Lines, .answer = u"nichts"},
    {.bigText = u"Alle guten Dinge kommen einmal zu einem", .answer = u"X"},
}};

// The arrows as shown, turned into the tokens of the arrow keys. No symbol
// becomes another symbol, so one pass gives what replacing "<", "^", ">" and
// "v" in turn gives, and it needs no heap in a frame.
kit::FrameText ArrowKeyTokens(kit::TextView arrows) {
  kit::FrameText tokens;
  for (const char16_t symbol : arrows) {
    const char16_t token = symbol == u'<'   ? u'L'
                           : symbol == u'^' ? u'U'
                           : symbol == u'>' ? u'R'
                           : symbol == u'v' ? u'D'
                                            : symbol;
    tokens << kit::TextView(&token, 1);
  }
  return tokens;
}

void DrawTexts(Game& game, const Level& level) {
  if (level.levelTexts) {
    DrawLevelTexts(game, level.bigText,
                   level.solution == Solution::copyArrows ? kit::TextView(game.arrowString) : level.smallText);
  }
  // Without an ink of their own the extra lines are black: DrawLevelTexts
  // and the play screen both leave black at scale 1.
  if (level.extraGrey != 0) SetGreyInk(game, level.extraGrey, 1.0f);
  for (std::size_t i = 0; i < level.extraLines.size(); ++i)
    DrawTextCentred(game, level.extraLines[i], static_cast<float>(game.centreX),
                    extraLineHeights[i] * static_cast<float>(game.screenHeight));
  if (level.extraGrey != 0) SetGreyInk(game, 0, 1.0f);
}

bool Solved(Game& game, const Level& level, bool (*playerGivesUp)(Game&)) {
  switch (level.solution) {
    case Solution::sequence: return MatchSequence(game, level.answer);
    case Solution::givingUp: return playerGivesUp(game);
    case Solution::copyArrows: return MatchSequence(game, ArrowKeyTokens(game.arrowString));
  }
  return false;
}

}  // namespace

bool LevelStep(Game& game, bool (*playerGivesUp)(Game&)) {
  const Level& level = levels[static_cast<std::size_t>(game.level - 1)];
  DrawTexts(game, level);
  for (const Hint& hint : level.hints) {
    // A match empties the history, so no later hint can match this frame.
    if (MatchSequence(game, hint.sequence)) {
      game.kit.Notify(Text(hint.message), false);
      break;
    }
  }
  return Solved(game, level, playerGivesUp);
}

}  // namespace game
