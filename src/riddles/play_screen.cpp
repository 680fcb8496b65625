#include "riddles/play_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/draw.h"
#include "kit/text.h"
#include "riddles/key_history.h"
#include "riddles/levels.h"

namespace game {
namespace {

// One clock for the whole game, not one per level.
constexpr int32_t timeLimitMs = 60000;

constexpr std::array<const char16_t*, 5> swearWords = {u"fuck", u"scheisse", u"blöd", u"dumm", u"doof"};

// Milliseconds since the game started, in the clock's own 32-bit
// arithmetic, so that a clock passing 2^31 does not overflow.
int32_t PlayedMs(const Game& game) {
  return static_cast<int32_t>(static_cast<uint32_t>(game.frameTime) - static_cast<uint32_t>(game.gameStartTime));
}

void EndGame(Game& game) {
  // Nothing typed during play may reach the name entry.
  game.kit.ClearKeyInput();
  game.screenState = nameEntryScreen;
}

}  // namespace

void AdvanceLevel(Game& game) {
  // Keys typed after the solving one belong to no level.
  game.kit.ClearKeyInput();
  game.kit.ClearMouseInput();
  ++game.level;
}

bool PlayerGivesUp(Game& game) {
  kit::Kit& kit = game.kit;
  // The close request is only taken when Escape was not pressed: with both,
  // it stays for the next question.
  const bool asked = kit.PendingKeyHits(kit::key::escape) != 0 || kit.TakeCloseRequest();
  return asked && kit.Confirm(u"Wirklich aufgeben?", true);
}

void PlayScreen(Game& game) {
  kit::Kit& kit = game.kit;
  const int32_t playedMs = PlayedMs(game);

  // The time-out frame goes on to the end: a pending give-up is still asked.
  // 59 999 ms still plays; 60 000 ms is time up.
  if (playedMs >= timeLimitMs) {
    kit.Notify(u"Sorry, die Zeit ist abgelaufen!", false);
    EndGame(game);
  }

  SetGreyInk(game, 0, 2.0f);
  if (game.level > 1)
    DrawTextCentred(game, kit::FrameText() << u"Level: " << game.level, static_cast<float>(game.centreX),
                    0.2f * static_cast<float>(game.screenHeight));
  SetGreyInk(game, 0, 1.0f);

  // The bar lies on the lower border: only the upper half of its width shows.
  const int32_t remaining = timeLimitMs - playedMs;
  const auto barEnd = static_cast<float>(game.screenWidth * (remaining / static_cast<double>(timeLimitMs)));
  const auto bottom = static_cast<float>(game.screenHeight);
  kit.SetLineWidth(4.0f);
  kit.DrawLine(0.0f, bottom, barEnd, bottom, true);
  kit.SetLineWidth(1.0f);

  PollKeys(game);

  if (std::any_of(swearWords.begin(), swearWords.end(),
                  [&game](const char16_t* word) { return MatchSequence(game, word); })) {
    kit.Notify(u"(ò.ó)\nSolange du fluchst, möchte ich nicht mit dir spielen.\nGuten Tag!", false);
    kit.TerminateProgram();
  }

  if (game.level >= 1 && game.level <= levelCount) {
    if (LevelStep(game, PlayerGivesUp)) AdvanceLevel(game);
  } else {
    kit.Notify(u"Wow, du hast das Spiel durchgespielt!", false);
    EndGame(game);
  }

  if (PlayerGivesUp(game)) EndGame(game);
}

}  // namespace game
