#include "scores/score_screens.h"

#include "game/draw.h"
#include "kit/text.h"
#include "scores/score_table.h"

namespace game {
namespace {

// "H.score" keeps one byte per character, so a name takes Latin-1 only
// (German's letters among them): what the list shows is what the file gives
// back. Control codes never become part of it (Backspace, Tab, Enter and
// Escape arrive as such); nor do DEL and the C1 controls, which Latin-1 has
// room for but no font draws, so that a name never looks like another. A
// character past U+FFFF comes as two surrogates, both refused.
bool NameCanHold(int code) { return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF); }

}  // namespace

void ScoreListScreen(Game& game) {
  kit::Kit& kit = game.kit;
  const float rankX = 0.25f * static_cast<float>(game.screenWidth);
  const float nameX = static_cast<float>(game.centreX);
  const float levelX = 0.75f * static_cast<float>(game.screenWidth);
  for (int32_t r = 0; r < 10; ++r) {
    const ScoreEntry& row = kit::ValueAtIndex(kit, game.scoreList, r);
    const auto y = static_cast<float>(20 * r + 20);
    DrawTextCentred(game, kit::FrameText() << r + 1 << u".", rankX, y);
    DrawTextCentred(game, row.name, nameX, y);
    DrawTextCentred(game, kit::FrameText() << row.level, levelX, y);
  }
  const auto backY = static_cast<int>(0.8f * static_cast<float>(game.screenHeight));
  if (Button(game, u"Zurück", game.centreX, backY, 256, 32)) game.screenState = menuScreen;
}

void NameEntryScreen(Game& game) {
  kit::Kit& kit = game.kit;
  SetGreyInk(game, 0, 2.0f);
  DrawTextCentred(game, kit::FrameText() << u"Du hast Level " << game.level << u" erreicht!",
                  static_cast<float>(game.centreX), 0.2f * static_cast<float>(game.screenHeight));
  SetGreyInk(game, 0, 1.0f);
  game.nameLine.assign(u"Dein name: ").append(game.playerName).append(u"<");
  kit.DrawTextAt(game.nameLine, 0.2f * static_cast<float>(game.screenWidth),
                 0.5f * static_cast<float>(game.screenHeight));

  // One character a frame; the rest wait in the kit's queue. A character
  // the name cannot keep takes its frame and types nothing.
  const int code = kit.NextCharTyped();
  if (NameCanHold(code)) game.playerName += kit::CharToText(code);
  if (kit.PendingKeyHits(kit::key::enter) != 0) {
    AddScore(game, game.playerName, game.level);
    SortScores(game);
    game.screenState = scoreListScreen;
  }
  // Also in the frame Enter switched screens: the stored name is as it was,
  // the one kept for the next game one shorter.
  if (kit.PendingKeyHits(kit::key::backspace) != 0)
    game.playerName = kit::LeftPart(game.playerName, static_cast<std::int64_t>(game.playerName.size()) - 1);
}

}  // namespace game
