// The save reads the file as it is by then piece by piece, comparing each
// name with the names the run holds, so that a long one is not read into
// memory twice: names that match share the run's text, the others must come
// out as the file has them, however close to a held one they are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake/fake_kit.h"
#include "game/game.h"
#include "kit/text.h"
#include "score_bytes.h"
#include "scores/score_table.h"

namespace {

using fake::FakeKit;
using fake::ReadBytes;
using fake::ScoreRecord;
using fake::WriteBytes;

TEST(ScoreMerge, NamesOfTheFileComeOutAsItHasThemHoweverCloseToTheRunsOwn) {
  // Longer than the pieces the save reads, so that a difference can come
  // in any of them.
  const std::string held(10000, 'a');
  const auto differingAt = [&](std::size_t at) {
    std::string name = held;
    name[at] = 'b';
    return name;
  };
  struct Row {
    std::string name;
    int32_t level;
  };
  const std::vector<Row> rows = {
      {held, 90},                          // the run's own name
      {differingAt(0), 80},                // in the first piece
      {differingAt(5000), 70},             // in the second
      {differingAt(held.size() - 1), 60},  // in the last character
      {held.substr(0, 9999), 50},          // one shorter
      {held + "a", 40},                    // one longer
      {"k", 30},                           // the run's own short name
      {std::string(10000, '\xe4'), 20},    // a byte above 127
      {"", 10},
      {std::string("\x00\x01", 2), 0},
  };
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::string loaded;
  for (int i = 0; i < 10; ++i) loaded += ScoreRecord(i == 0 ? held : "k", 90 - i);
  WriteBytes(path, loaded);
  game::Game game(kit);
  game::LoadScores(game);
  game::AddScore(game, u"new", 95);
  // Another copy's table by save time: names alike the run's, and two that
  // are the run's.
  std::string other;
  for (const auto& row : rows) other += ScoreRecord(row.name, row.level);
  WriteBytes(path, other);
  game::SaveScores(game);
  EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();

  std::string expected = ScoreRecord("new", 95);
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) expected += ScoreRecord(rows[i].name, rows[i].level);
  EXPECT_EQ(ReadBytes(path), expected);
}

}  // namespace
