#include "scores/score_table.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

const Text scoreFile = u"H.score";
constexpr int recordCount = 10;

void SortTable(std::deque<ScoreEntry>& table) {
  std::stable_sort(table.begin(), table.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.Compare(b) < 0; });
}

void AddDefaultRows(Game& game) {
  // Made up, not added: a save does not carry them into a file that another
  // copy of the game has written meanwhile.
  const kit::SharedText name(u"Kelvo");
  for (int i = 0; i < recordCount; ++i) game.scoreList.push_front({name, game.kit.RandomInRange(0, 9)});
}

// A name of the file, read in pieces and compared as it comes with the names
// of that length the table holds: one that is there already is shared, so
// that a long name, which the file holds as it was loaded, is not in memory
// twice. Only a name the table does not hold is kept as read.
kit::SharedText ReadName(kit::Stream& in, int32_t length, const std::deque<ScoreEntry>& held) {
  constexpr int32_t pieceLength = 4096;
  std::vector<const kit::SharedText*> alike;
  for (const auto& row : held)
    if (row.name.size() == static_cast<std::size_t>(length)) alike.push_back(&row.name);
  Text own;
  if (alike.empty()) own.reserve(static_cast<std::size_t>(length));
  for (int32_t done = 0; done < length;) {
    const int32_t count = std::min(pieceLength, length - done);
    const Text piece = in.ReadString(count);
    if (!alike.empty()) {
      const kit::SharedText* matched = alike.front();
      std::erase_if(alike, [&](const kit::SharedText* name) {
        return name->View().substr(static_cast<std::size_t>(done), piece.size()) != piece;
      });
      // What was read up to here is that name's start.
      if (alike.empty()) {
        own.reserve(static_cast<std::size_t>(length));
        own.assign(matched->View().substr(0, static_cast<std::size_t>(done)));
      }
    }
    if (alike.empty()) own += piece;
    done += count;
  }
  return alike.empty() ? kit::SharedText(std::move(own)) : *alike.front();
}

// The file's table as it is now, entering newest first as LoadScores makes
// it; false when there is none or it is damaged. Nothing here may end the
// program: the rows of this run would go with it.
bool ReadTableNow(kit::Kit& kit, const std::deque<ScoreEntry>& held, std::deque<ScoreEntry>& table) {
  if (kit.PathKind(scoreFile) != kit::pathKind::file) return false;
  const auto in = kit.OpenForReadWrite(scoreFile);
  if (!in) return false;
  for (int i = 0; i < recordCount; ++i) {
    if (in->BytesLeft() < 4) return false;
    const int32_t length = in->ReadInt();
    if (length < 0 || in->BytesLeft() < int64_t{length} + 4) return false;
    kit::SharedText name = ReadName(*in, length, held);
    const int32_t level = in->ReadInt();
    table.push_front({std::move(name), level});
  }
  in->Close();
  return true;
}

// Whether the table reached the file for good, not only a stand-in.
bool WriteTable(Game& game) {
  kit::Kit& kit = game.kit;
  // From here until Close no other copy of the game saves.
  const auto out = kit.CreateForWrite(scoreFile);
  if (!out) kit::Raise(kit, kit::writeError);
  // Another copy of the game, or a table put back by hand, may have written
  // the file since it was loaded: what it holds now, with this run's rows
  // added as AddScore adds them. Nobody else wrote it: the same rows as
  // scoreList, in the same order.
  std::deque<ScoreEntry> now;
  const std::deque<ScoreEntry>* table = &game.scoreList;
  if (ReadTableNow(kit, game.scoreList, now)) {
    // Taken from the back, so that they stand in front in their own order:
    // among equal levels the newest first, as AddScore put them.
    for (auto row = game.scoreList.rbegin(); row != game.scoreList.rend(); ++row)
      if (row->unsaved) now.push_front(*row);
    SortTable(now);
    table = &now;
  }
  for (int i = 0; i < recordCount; ++i) {
    const ScoreEntry& row = kit::ValueAtIndex(kit, *table, i);
    out->WriteInt(static_cast<int32_t>(row.name.size()));
    out->WriteString(row.name.View());
    out->WriteInt(row.level);
  }
  out->Close();
  return out->KeptForGood();
}

}  // namespace

void AddScore(Game& game, Text name, int32_t level) {
  // The name entry offers the last game's name again: a row of a name the
  // table has already shares that row's text rather than keeping another.
  const auto same = std::find_if(game.scoreList.begin(), game.scoreList.end(),
                                 [&](const ScoreEntry& row) { return row.name == kit::TextView(name); });
  kit::SharedText shared = same != game.scoreList.end() ? same->name : kit::SharedText(std::move(name));
  game.scoreList.push_front(ScoreEntry{std::move(shared), level, true});
}

void SortScores(Game& game) { SortTable(game.scoreList); }

void LoadScores(Game& game) {
  kit::Kit& kit = game.kit;
  if (kit.PathKind(scoreFile) == kit::pathKind::none) {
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
    // is the kit's read error there. So is a file that cannot be read.
    const int32_t length = in->ReadInt();
    kit::SharedText name(in->ReadString(length));
    const int32_t level = in->ReadInt();
    // The file's rows, not this run's: a save does not add them again.
    game.scoreList.push_front({std::move(name), level});
  }
  in->Close();
}

void SaveScores(Game& game) {
  SortScores(game);
  bool kept = false;
  try {
    kept = WriteTable(game);
  } catch (const std::bad_alloc&) {
    // As a load that runs out of memory is the read error. The stream and
    // whatever was read are gone by now, and the file is as it was.
    kit::Raise(game.kit, kit::StreamError(kit::writeError, "H.score", kit::outOfMemory));
  }
  // They are in the file now; a later save must not add them twice. Held
  // only by a stand-in, they are added again by the next save.
  if (!kept) return;
  for (auto& row : game.scoreList) row.unsaved = false;
}

}  // namespace game
