#include "scores/score_table.h"

#include <algorithm>

namespace game {
namespace {

const Text scoreFile = u"H.score";
constexpr int recordCount = 10;

void AddDefaultRows(Game& game) {
  for (int i = 0; i < recordCount; ++i) AddScore(game, u"Kelvo", game.kit.RandomInRange(0, 9));
}

}  // namespace

void AddScore(Game& game, const Text& name, int32_t level) { game.scoreList.push_front(ScoreEntry{name, level}); }

void SortScores(Game& game) {
  std::stable_sort(game.scoreList.begin(), game.scoreList.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.Compare(b) < 0; });
}

void LoadScores(Game& game) {
  kit::Kit& kit = game.kit;
  if (kit.PathKind(scoreFile) == 0) {
    AddDefaultRows(game);
    return;
  }
  const auto in = kit.OpenForReadWrite(scoreFile);
  if (!in) {
    // The kit has said why on standard error; the game still needs ten rows.
    AddDefaultRows(game);
    return;
  }
  for (int i = 0; i < recordCount; ++i) {
    // The length goes to ReadString as it is: a negative or oversized one
    // is the kit's read error there.
    const int32_t length = in->ReadInt();
    Text name = in->ReadString(length);
    const int32_t level = in->ReadInt();
    AddScore(game, name, level);
  }
  in->Close();
}

void SaveScores(Game& game) {
  kit::Kit& kit = game.kit;
  SortScores(game);
  const auto out = kit.CreateForWrite(scoreFile);
  if (!out) kit::Raise(kit, kit::writeError);
  for (int i = 0; i < recordCount; ++i) {
    const ScoreEntry& row = kit::ValueAtIndex(kit, game.scoreList, i);
    out->WriteInt(static_cast<int32_t>(row.name.size()));
    out->WriteString(row.name);
    out->WriteInt(row.level);
  }
  out->Close();
}

}  // namespace game
