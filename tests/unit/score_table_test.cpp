// The score table: its order, "H.score" byte for byte, and what loading does
// with every kind of file it can find.
#include "scores/score_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "end_status.h"
#include "fake/fake_kit.h"
#include "kit/text.h"
#include "shell/main_loop.h"

namespace {

using namespace std::string_literals;
using fake::FakeKit;
using fake::ReadBytes;
using fake::WriteBytes;
using fake::EndStatus;
using fake::ProgramEnded;
using game::Game;
using game::ScoreEntry;
using kit::Text;

std::string LittleEndian(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF), static_cast<char>(bits >> 16 & 0xFF),
          static_cast<char>(bits >> 24)};
}

// One record of the file, for building fixtures (the golden test below pins
// the layout independently).
std::string Record(const std::string& name, int32_t level) {
  return LittleEndian(static_cast<int32_t>(name.size())) + name + LittleEndian(level);
}

// Ten records named "r0".."r9" at levels 90, 80, ..., 0: a valid table.
std::string TenRecords() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += Record("r" + std::to_string(i), 90 - 10 * i);
  return bytes;
}

std::vector<std::pair<Text, int32_t>> Rows(const Game& game) {
  std::vector<std::pair<Text, int32_t>> rows;
  for (const auto& row : game.scoreList) rows.push_back({row.name, row.level});
  return rows;
}

TEST(ScoreOrder, CompareHasTheSignOfTheLevelDifferenceWithoutWrappingAround) {
  struct Case {
    int32_t level, other, expected;
  };
  const Case cases[] = {
      {5, 3, -2},
      {3, 5, 2},
      {7, 7, 0},
      {-5, 4, 9},
      {INT32_MAX, -5, INT32_MIN},  // the plain difference wraps to +2147483644
      {-5, INT32_MAX, INT32_MAX},
      {INT32_MIN, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MIN, INT32_MIN},
      {INT32_MIN, 0, INT32_MAX},
      {0, INT32_MIN, INT32_MIN},   // -2147483648 exactly fits
      {-1, INT32_MAX, INT32_MAX},  // 2147483648 does not
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " vs " << c.other);
    EXPECT_EQ((ScoreEntry{u"", c.level}.Compare(ScoreEntry{u"", c.other})), c.expected);
  }
}

TEST(ScoreOrder, SortPutsTheHighestFirstAndKeepsTheOrderOfEqualLevels) {
  FakeKit kit;
  Game game(kit);
  // Levels far apart as in a hand-edited file, where a wrapping comparison
  // is no ordering at all.
  game.scoreList = {{u"a", -5},          {u"b", INT32_MAX},  {u"c", 3}, {u"d", INT32_MIN},
                    {u"e", -5},          {u"f", INT32_MAX},  {u"g", 0}, {u"h", 3},
                    {u"i", -2000000000}, {u"j", 2000000000}, {u"k", 3}};
  game::SortScores(game);
  Text order;
  for (const auto& row : game.scoreList) order += row.name;
  EXPECT_EQ(order, u"bfjchkgaeid");
}

TEST(ScoreFile, SaveWritesTheTenBestInTableOrderByteForByte) {
  FakeKit kit;
  Game game(kit);
  const struct {
    Text name;
    int32_t level;
  } added[] = {
      {u"Anna", 3}, {u"Bo", 7},  {u"", 5},   {u"J\u00f6rg", 7},   {u"Kelvo", -2},      {u"Zo\u00eb", 12},
      {u"Max", 0},  {u"Ute", 3}, {u"Li", 1}, {u"Sam", INT32_MAX}, {u"Tom", INT32_MIN},  // Tom ranks eleventh
  };
  for (const auto& row : added) game::AddScore(game, row.name, row.level);
  game::SaveScores(game);

  // clang-format off
  const std::string golden =
      "\x03\x00\x00\x00" "Sam"      "\xff\xff\xff\x7f"
      "\x03\x00\x00\x00" "Zo\xeb"   "\x0c\x00\x00\x00"
      "\x04\x00\x00\x00" "J\xf6rg"  "\x07\x00\x00\x00"
      "\x02\x00\x00\x00" "Bo"       "\x07\x00\x00\x00"
      "\x00\x00\x00\x00"            "\x05\x00\x00\x00"
      "\x03\x00\x00\x00" "Ute"      "\x03\x00\x00\x00"
      "\x04\x00\x00\x00" "Anna"     "\x03\x00\x00\x00"
      "\x02\x00\x00\x00" "Li"       "\x01\x00\x00\x00"
      "\x03\x00\x00\x00" "Max"      "\x00\x00\x00\x00"
      "\x05\x00\x00\x00" "Kelvo"    "\xfe\xff\xff\xff"s;
  // clang-format on
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), golden);
  // The table itself is not trimmed.
  EXPECT_EQ(game.scoreList.size(), 11u);
}

TEST(ScoreFile, NamesSurviveASaveAndALoadAsTheirLow8Bits) {
  FakeKit kit;
  Game saved(kit);
  const std::vector<std::pair<Text, Text>> names = {
      {u"K\u00e4\u00df\u00ff~", u"K\u00e4\u00df\u00ff~"},  // up to 255: unchanged
      {u"\u20ac", u"\u00ac"},                              // above: its low 8 bits
      {u"", u""},
      {u"a\u0001\u001fb", u"a\u0001\u001fb"},  // control characters stay
      {Text(1, u'\0') + u"z", Text(1, u'\0') + u"z"},
      {u"Kelvo", u"Kelvo"},
      {u"\u0100\u01ff", Text(1, u'\0') + u"\u00ff"},
      {u" ", u" "},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {u"9", u"9"},
  };
  // Added in increasing level, so the table order is the reverse.
  for (std::size_t i = 0; i < names.size(); ++i)
    game::AddScore(saved, names[i].first, static_cast<int32_t>(i) * 1000 - 3000);
  game::SaveScores(saved);

  Game loaded(kit);
  game::LoadScores(loaded);
  // The file holds the best first; loading puts each row at the front.
  std::vector<std::pair<Text, int32_t>> expected;
  for (std::size_t i = 0; i < names.size(); ++i)
    expected.push_back({names[i].second, static_cast<int32_t>(i) * 1000 - 3000});
  EXPECT_EQ(Rows(loaded), expected);
}

TEST(ScoreFile, OnlyTenRecordsAreReadAndAnEleventhIsGoneAfterTheNextSave) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords() + Record("extra", 1000) + "trailing");
  Game game(kit);
  game::LoadScores(game);
  ASSERT_EQ(game.scoreList.size(), 10u);
  EXPECT_EQ(game.scoreList.front().name, u"r9");
  EXPECT_EQ(game.scoreList.back().name, u"r0");
  game::SaveScores(game);
  EXPECT_EQ(ReadBytes(path), TenRecords());
}

TEST(ScoreFile, ADamagedFileIsAReadErrorAndStaysAsItWas) {
  const std::string ten = TenRecords();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"nine records", ten.substr(0, ten.size() - Record("r9", 0).size())},
      {"cut in the last level", ten.substr(0, ten.size() - 1)},
      {"cut in a length", ten.substr(0, 2)},
      {"cut in a name", ten.substr(0, 5)},
      {"negative length", Record("r0", 90) + LittleEndian(-1) + ten},
      {"2 GiB length", LittleEndian(INT32_MAX) + ten},
      {"length one past the end", LittleEndian(static_cast<int32_t>(ten.size()) + 1) + ten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    WriteBytes(path, c.bytes);
    Game game(kit);
    EXPECT_EQ(EndStatus([&] { game::StartUp(game); }), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream"});
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.FileRoot()), {}), 1);
  }
}

TEST(ScoreFile, WithoutAFileTenKelvoRowsWithRandomLevelsInTheOrderDrawn) {
  std::set<int32_t> seen;
  for (int32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    FakeKit kit;
    kit.SeedRandom(seed);
    FakeKit reference;
    reference.SeedRandom(seed);
    Game game(kit);
    game::LoadScores(game);
    // Each row goes to the front right after its draw: the first drawn is last.
    std::vector<std::pair<Text, int32_t>> expected(10);
    for (int i = 9; i >= 0; --i) expected[static_cast<std::size_t>(i)] = {u"Kelvo", reference.RandomInRange(0, 9)};
    EXPECT_EQ(Rows(game), expected);
    for (const auto& row : game.scoreList) seen.insert(row.level);
    // Nothing is written until the program ends.
    EXPECT_FALSE(std::filesystem::exists(kit.FileRoot() / "H.score"));
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ScoreFile, ADirectoryNamedLikeTheFileGivesTheDefaultRowsAndTheSaveFailsLoudly) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::filesystem::create_directory(path);
  Game game(kit);
  game::StartUp(game);
  ASSERT_EQ(game.scoreList.size(), 10u);
  for (const auto& row : game.scoreList) EXPECT_EQ(row.name, u"Kelvo");
  ASSERT_EQ(kit.errors.size(), 1u);
  EXPECT_NE(kit.errors[0].find("H.score"), std::string::npos) << kit.errors[0];

  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), -1);
  EXPECT_EQ(kit.errors.back(), "Error writing to stream");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.FileRoot()), {}), 1);
}

// The kit may hand back no stream at all when it cannot create the file.
class NoFileKit : public FakeKit {
 public:
  std::unique_ptr<kit::Stream> CreateForWrite(const Text&) override { return nullptr; }
};

TEST(ScoreFile, ASaveWithoutAStreamIsTheWriteError) {
  NoFileKit kit;
  Game game(kit);
  game::LoadScores(game);
  EXPECT_EQ(EndStatus([&] { game::SaveScores(game); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream"});
}

TEST(ScoreFile, StoredRowsOfEqualLevelChangePlacesFromOneRunToTheNext) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::string bytes = Record("top", 9) + Record("A", 5) + Record("B", 5);
  for (int i = 0; i < 7; ++i) bytes += Record("low" + std::to_string(i), -i);
  WriteBytes(path, bytes);
  const auto secondAndThird = [&] {
    const std::string file = ReadBytes(path);
    const std::size_t first = Record("top", 9).size();
    return file.substr(first, 2 * Record("A", 5).size());
  };

  for (const auto& expected : {Record("B", 5) + Record("A", 5), Record("A", 5) + Record("B", 5)}) {
    Game run(kit);
    game::StartUp(run);
    EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
    EXPECT_EQ(secondAndThird(), expected);
    EXPECT_EQ(ReadBytes(path).size(), bytes.size());
  }
}

TEST(ScoreFile, ANewRowEqualToTheTenthPushesItOut) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());  // r9 is tenth, at level 0
  Game game(kit);
  game::LoadScores(game);
  game::AddScore(game, u"new", 0);
  game::SaveScores(game);
  const std::string ten = TenRecords();
  EXPECT_EQ(ReadBytes(path), ten.substr(0, ten.size() - Record("r9", 0).size()) + Record("new", 0));
  EXPECT_EQ(game.scoreList.size(), 11u);
  EXPECT_EQ(game.scoreList.back().name, u"r9");
}

}  // namespace
