// The score table: its order, "H.score" byte for byte, and what loading does
// with every kind of file it can find.
#include "scores/score_table.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "end_status.h"
#include "fake/fake_kit.h"
#include "game_fixture.h"
#include "kit/text.h"
#include "other_user.h"
#include "score_bytes.h"
#include "shell/main_loop.h"
#include "special_files.h"

namespace {

using namespace std::string_literals;
using fake::EndStatus;
using fake::FakeKit;
using fake::MakeSpecial;
using fake::ProgramEnded;
using fake::ReadBytes;
using fake::WriteBytes;
using game::Game;
using game::ScoreEntry;
using game_test::Row;
using kit::Text;

// Records for building fixtures (the golden test below pins the layout
// independently).
using fake::LittleEndian;
using fake::ScoreRecord;

// Ten records named "r0".."r9" at levels 90, 80, ..., 0: a valid table.
std::string TenRecords() {
  std::string bytes;
  // Each record takes 4 + 2 + 4 = 10 bytes, 100 in all, which is why tests can cut the file or
  // splice it at record boundaries.
  for (int i = 0; i < 10; ++i) bytes += ScoreRecord("r" + std::to_string(i), 90 - 10 * i);
  return bytes;
}

// Does not descend into subfolders, so a directory named "H.score" counts as one name whatever it
// holds. The set makes the result independent of the order in which the file system lists entries.
std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The table in its current order as plain values, so that a comparison looks at characters and
// levels and not at whether names share their text.
std::vector<std::pair<Text, int32_t>> Rows(const Game& game) {
  std::vector<std::pair<Text, int32_t>> rows;
  for (const auto& row : game.scoreList) rows.emplace_back(row.name, row.level);
  return rows;
}

TEST(ScoreOrder, CompareHasTheSignOfTheLevelDifferenceWithoutWrappingAround) {
  struct Case {
    // The expected value is other minus level, held within the int32_t range: negative when the
    // first row has the higher level and so belongs in front.
    int32_t level, other, expected;
  };
  // For INT32_MAX against -5 the true difference is -2147483652, which does not fit and has to
  // come out as INT32_MIN. A wrapped positive value would rank the best row behind the worse one.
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
    EXPECT_EQ((ScoreEntry{{}, c.level}.Compare(ScoreEntry{{}, c.other})), c.expected);
  }
}

TEST(ScoreOrder, ANameAddedAgainSharesTheTextOfItsEarlierRow) {
  FakeKit kit;
  Game game(kit);
  game::AddScore(game, u"Ann", 3);
  game::AddScore(game, u"Bo", 5);
  game::AddScore(game, u"Ann", 7);
  game::SortScores(game);
  // After sorting, the two rows named Ann stand at 0 and 2 with Bo between them, which is what the
  // indices below rely on.
  EXPECT_EQ(Rows(game), (std::vector<std::pair<Text, int32_t>>{{u"Ann", 7}, {u"Bo", 5}, {u"Ann", 3}}));
  // Equal characters are not enough here: both rows must refer to the same text, so a name that is
  // used again does not take memory again.
  EXPECT_TRUE(game.scoreList[0].name.Identical(game.scoreList[2].name));
  EXPECT_FALSE(game.scoreList[0].name.Identical(game.scoreList[1].name));
}

TEST(ScoreOrder, SortPutsTheHighestFirstAndKeepsTheOrderOfEqualLevels) {
  // The order string can be worked out by hand. In the first case b and f hold INT32_MAX, j holds
  // 2000000000, then c, h and k share level 3, and so on down to d at INT32_MIN.
  const struct {
    const char* what;
    std::vector<int32_t> levels;  // of rows named a, b, c... in this order
    Text order;
  } cases[] = {
      // As in a hand-edited file, where a wrapping comparison is no ordering
      // at all.
      {"levels far apart",
       {-5, INT32_MAX, 3, INT32_MIN, -5, INT32_MAX, 0, 3, -2000000000, 2000000000, 3},
       u"bfjchkgaeid"},
      // The table after seven games in one run: more rows than a sort that
      // only happens to keep ties at small sizes keeps them for.
      {"seventeen rows", {3, 1, 3, 0, 2, 3, 1, 0, 2, 3, 1, 2, 0, 3, 1, 2, 3}, u"acfjnqeilpbgkodhm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    Game game(kit);
    // Rows are appended directly and not through AddScore, which would put each new one ahead of
    // its equals and so reverse the order that the sort has to keep.
    for (std::size_t i = 0; i < c.levels.size(); ++i)
      game.scoreList.push_back(Row(Text(1, static_cast<char16_t>(u'a' + i)), c.levels[i]));
    game::SortScores(game);
    Text order;
    for (const auto& row : game.scoreList) order += row.name;
    EXPECT_EQ(order, c.order);
  }
}

// The expected bytes are spelled out by hand. They need the s suffix, since they are full of zero
// bytes and a plain literal would end at the first one, right after the 3 of "Sam".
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
  // Each pair is the name as added and the name as it comes back. Ten names fill the file exactly,
  // so none is lost to the limit.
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

  // A separate game on the same kit stands for the next run: it shares the folder but none of the
  // first one's rows.
  Game loaded(kit);
  game::LoadScores(loaded);
  // The file holds the best first; loading puts each row at the front.
  std::vector<std::pair<Text, int32_t>> expected;
  // The save wrote the last name first, as it has the highest level, 6000. Loading each record to
  // the front turns that round again, so the rows come back in the order of names.
  for (std::size_t i = 0; i < names.size(); ++i)
    expected.push_back({names[i].second, static_cast<int32_t>(i) * 1000 - 3000});
  EXPECT_EQ(Rows(loaded), expected);
}

TEST(ScoreFile, OnlyTenRecordsAreReadAndAnEleventhIsGoneAfterTheNextSave) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  // The extra record has the highest level of all, so it would show up at once if the loader read
  // past ten records or picked the best ones instead of the first ones.
  WriteBytes(path, TenRecords() + ScoreRecord("extra", 1000) + "trailing");
  Game game(kit);
  game::LoadScores(game);
  ASSERT_EQ(game.scoreList.size(), 10u);
  // Each record is put at the front as it is read, so the last of the ten stands first until the
  // table is sorted.
  EXPECT_EQ(game.scoreList.front().name, u"r9");
  EXPECT_EQ(game.scoreList.back().name, u"r0");
  // The file still has its surplus when the save reads it again for the merge, and neither the
  // eleventh record nor the loose bytes may find their way into the new file.
  game::SaveScores(game);
  EXPECT_EQ(ReadBytes(path), TenRecords());
}

TEST(ScoreFile, ADamagedFileIsAReadErrorAndStaysAsItWas) {
  const std::string ten = TenRecords();
  struct Case {
    const char* what;
    std::string bytes;
    // The usual reason, which a case can replace; of the cases below the negative length does so.
    const char* reason = "end of file";
  };
  // The cuts fall in each part of a record: 2 bytes end inside the length, 5 inside the first
  // name, and 99 inside the last level. The oversized lengths must end as a plain read error too,
  // and the last one claims 101 bytes where 100 follow.
  const Case cases[] = {
      {"empty", ""},
      {"nine records", ten.substr(0, ten.size() - ScoreRecord("r9", 0).size())},
      {"cut in the last level", ten.substr(0, ten.size() - 1)},
      {"cut in a length", ten.substr(0, 2)},
      {"cut in a name", ten.substr(0, 5)},
      {"negative length", ScoreRecord("r0", 90) + LittleEndian(-1) + ten, "negative length -1"},
      {"2 GiB length", LittleEndian(INT32_MAX) + ten},
      {"length one past the end", LittleEndian(static_cast<int32_t>(ten.size()) + 1) + ten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    WriteBytes(path, c.bytes);
    Game game(kit);
    // The error ends the program during start-up, before there is a table to save, so the damaged
    // file is not overwritten with default rows.
    EXPECT_EQ(EndStatus([&] { game::StartUp(game); }), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"H.score\": "s + c.reason + ")"});
    EXPECT_EQ(ReadBytes(path), c.bytes);
    // One entry in the folder means that no second file was left beside the damaged one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.FileRoot()), {}), 1);
  }
}

TEST(ScoreFile, WithoutAFileTenKelvoRowsWithRandomLevelsInTheOrderDrawn) {
  // Gathers the levels of all 40 seeds. The 400 draws together have to reach each level from 0 to
  // 9 and none outside, which shows that both ends of the range are included.
  std::set<int32_t> seen;
  for (int32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    FakeKit kit;
    kit.SeedRandom(seed);
    // A second kit with the same seed gives the same numbers, so it can foretell the levels. That
    // holds as long as loading draws nothing else from the generator before or between the rows.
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

TEST(ScoreFile, AFileThatIsThereButCannotBeReadIsAReadErrorAndStaysAsItWas) {
  // A directory of that name, whoever we run as.
  {
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    // The entry inside shows afterwards that the directory was kept with its contents and not
    // emptied or made anew.
    std::filesystem::create_directories(path / "inside");
    Game game(kit);
    EXPECT_EQ(EndStatus([&] { game::StartUp(game); }), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"H.score\": Is a directory)"});
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  }
  // Another user's file that this one may not read.
  for (const auto mode : {std::filesystem::perms::none, std::filesystem::perms::owner_write}) {
    SCOPED_TRACE(static_cast<int>(mode));
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    WriteBytes(path, TenRecords());
    std::filesystem::permissions(path, mode);
    // The folder is opened to everyone, so the other user can reach the file and could even create
    // or replace files there. The refusal then comes from the file's own mode.
    std::filesystem::permissions(kit.FileRoot(), std::filesystem::perms::all);
    // Runs in a child process, so the outcome has to come back as a string: the exit status, then
    // the last error if there was one.
    const auto seen = fake::AsOtherUser([&] {
      Game game(kit);
      const int status = EndStatus([&] { game::StartUp(game); });
      return std::to_string(status) + (kit.errors.empty() ? "" : " " + kit.errors.back());
    });
    // No result means that the child could not be run, which says nothing about the game, so the
    // test is skipped and not failed.
    if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the unreadable file was not tried";
    EXPECT_EQ(*seen, "-1 Error reading from stream (\"H.score\": Permission denied)");
    EXPECT_EQ(ReadBytes(path), TenRecords());
    EXPECT_EQ(std::filesystem::status(path).permissions(), mode);
    EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  }
}

TEST(ScoreFile, WhatIsNoFileLoadsAsTheDefaultRowsAndIsNeverReplaced) {
  struct Case {
    const char* kind;
    const char* saved;  // the save's error, or "" when it saves
  };
  const Case cases[] = {
      {"fifo", "not a regular file"},
      {"socket", "not a regular file"},
      {"link to /dev/null", "not a regular file"},
      {"dangling link", ""},  // saved through the link, which stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    MakeSpecial(path, c.kind);
    // symlink_status looks at the link itself, where status would follow it. That way the check at
    // the end notices a link that was replaced by a regular file.
    const auto type = std::filesystem::symlink_status(path).type();
    Game game(kit);
    game::StartUp(game);
    ASSERT_EQ(game.scoreList.size(), 10u);
    for (const auto& row : game.scoreList) EXPECT_EQ(row.name, u"Kelvo");
    // Level 99 is above the default rows' 0 to 9, so this record must be the first in whatever
    // file is saved.
    game::AddScore(game, u"run", 99);
    if (*c.saved) {
      // StartUp has arranged for the scores to be saved when the program ends, so ending it here
      // runs the save, and a failed save turns the status into -1.
      EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), -1);
      EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": "s + c.saved + ")"});
      EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
    } else {
      EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
      EXPECT_TRUE(kit.errors.empty());
      // The dangling link points to "kept", which the save creates. The first record there takes 4
      // + 3 + 4 = 11 bytes.
      EXPECT_EQ(ReadBytes(kit.FileRoot() / "kept").substr(0, 11), ScoreRecord("run", 99));
    }
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
  }
}

TEST(ScoreFile, ADirectoryThatTakesTheFilesPlaceDuringTheRunMakesTheSaveFail) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  Game game(kit);
  game::StartUp(game);
  // Made after start-up, which found no file and went on with default rows, so the failure can
  // come from the save alone.
  std::filesystem::create_directory(path);
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), -1);
  EXPECT_EQ(kit.errors.back(), "Error writing to stream (\"H.score\": Is a directory)");
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// The kit may hand back no stream at all when it cannot create the file.
class NoFileKit : public FakeKit {
 public:
  std::unique_ptr<kit::Stream> CreateForWrite(kit::TextView) override { return nullptr; }
};

TEST(ScoreFile, ASaveWithoutAStreamIsTheWriteError) {
  NoFileKit kit;
  Game game(kit);
  game::LoadScores(game);
  // The save has to notice the missing stream before it writes. With no stream to give a reason,
  // the message ends without the part in brackets.
  EXPECT_EQ(EndStatus([&] { game::SaveScores(game); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream"});
}

TEST(ScoreFile, StoredRowsOfEqualLevelChangePlacesFromOneRunToTheNext) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  // The levels below 5 all differ, so A and B are the one pair whose order can change between
  // runs.
  std::string bytes = ScoreRecord("top", 9) + ScoreRecord("A", 5) + ScoreRecord("B", 5);
  for (int i = 0; i < 7; ++i) bytes += ScoreRecord("low" + std::to_string(i), -i);
  WriteBytes(path, bytes);
  const auto secondAndThird = [&] {
    const std::string file = ReadBytes(path);
    // The record of "top" takes 11 bytes and stays first, so the next 18 bytes are the two records
    // of level 5.
    const std::size_t first = ScoreRecord("top", 9).size();
    return file.substr(first, 2 * ScoreRecord("A", 5).size());
  };

  // Loading reverses the stored rows and the sort keeps equal ones as they stand, so the first run
  // writes B before A and the second run turns them back.
  for (const auto& expected : {ScoreRecord("B", 5) + ScoreRecord("A", 5), ScoreRecord("A", 5) + ScoreRecord("B", 5)}) {
    Game run(kit);
    game::StartUp(run);
    EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
    EXPECT_EQ(secondAndThird(), expected);
    // An unchanged size shows that the merge with the file neither lost a row nor added the loaded
    // ones a second time.
    EXPECT_EQ(ReadBytes(path).size(), bytes.size());
  }
}

TEST(ScoreFile, ANewRowEqualToTheTenthPushesItOut) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());  // r9 is tenth, at level 0
  Game game(kit);
  game::LoadScores(game);
  // Goes in ahead of r9 at the same level 0, which makes the new row the tenth and r9 the
  // eleventh.
  game::AddScore(game, u"new", 0);
  game::SaveScores(game);
  const std::string ten = TenRecords();
  EXPECT_EQ(ReadBytes(path), ten.substr(0, ten.size() - ScoreRecord("r9", 0).size()) + ScoreRecord("new", 0));
  // The limit of ten applies to the file; the run's own table keeps the row that fell out.
  EXPECT_EQ(game.scoreList.size(), 11u);
  EXPECT_EQ(game.scoreList.back().name, u"r9");
}

// The bytes a save writes for these rows, best first.
std::string FileOf(const std::vector<std::pair<std::string, int32_t>>& rows) {
  std::string bytes;
  for (const auto& [name, level] : rows) bytes += ScoreRecord(name, level);
  return bytes;
}

TEST(ScoreMerge, TwoCopiesOfTheGameInOneFolderBothKeepTheirRows) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());
  // Two games on one kit act as two running copies that share a folder. Both load before either
  // saves, so neither knows of the other's rows.
  Game first(kit), second(kit);
  game::StartUp(first);
  game::StartUp(second);
  game::AddScore(first, u"A", 55);
  game::AddScore(second, u"B", 45);
  game::AddScore(second, u"C", 90);  // ranks above the stored 90
  game::SaveScores(first);
  // The file now holds A, which this game has never seen. Writing its own table alone would lose
  // that row, so it adds B and C to what the file has, and r7 and r8 drop out.
  game::SaveScores(second);
  EXPECT_EQ(ReadBytes(path), FileOf({{"C", 90},
                                     {"r0", 90},
                                     {"r1", 80},
                                     {"r2", 70},
                                     {"r3", 60},
                                     {"A", 55},
                                     {"r4", 50},
                                     {"B", 45},
                                     {"r5", 40},
                                     {"r6", 30}}));
  // Neither run's own table changed.
  EXPECT_EQ(first.scoreList.size(), 11u);
  EXPECT_EQ(second.scoreList.size(), 12u);
}

// A save that only a stand-in holds (a browser tab while another tab has
// the turn) leaves the run's rows to the next save: that one adds them to
// what another copy of the game wrote meanwhile, once, and a save after it
// does not add them again.
TEST(ScoreMerge, RowsHeldOnlyByAStandInAreSavedByTheNextSave) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());
  Game game(kit);
  game::StartUp(game);
  game::AddScore(game, u"A", 55);
  kit.savesStandIn = true;
  game::SaveScores(game);
  EXPECT_EQ(ReadBytes(path), TenRecords());
  const std::string other = FileOf({{"B", 95},
                                    {"r0", 90},
                                    {"r1", 80},
                                    {"r2", 70},
                                    {"r3", 60},
                                    {"r4", 50},
                                    {"r5", 40},
                                    {"r6", 30},
                                    {"r7", 20},
                                    {"r8", 10}});
  WriteBytes(path, other);
  kit.savesStandIn = false;
  // A still counts as unsaved and goes in at 55, between r3 and r4, which pushes r8 out.
  game::SaveScores(game);
  const std::string both = FileOf({{"B", 95},
                                   {"r0", 90},
                                   {"r1", 80},
                                   {"r2", 70},
                                   {"r3", 60},
                                   {"A", 55},
                                   {"r4", 50},
                                   {"r5", 40},
                                   {"r6", 30},
                                   {"r7", 20}});
  EXPECT_EQ(ReadBytes(path), both);
  // Now A is in the file and must count as saved, or it would appear twice.
  game::SaveScores(game);
  EXPECT_EQ(ReadBytes(path), both);
}

TEST(ScoreMerge, ATablePutBackDuringTheRunGetsThisRunsRowsAndKeepsItsOwn) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());
  Game game(kit);
  game::StartUp(game);
  game::AddScore(game, u"new", 5);
  // With r0 to r8, "new" and r9 ahead of it, this row is twelfth in the run's own table, so a save
  // that merged just the run's best ten would miss it.
  game::AddScore(game, u"low", -1);  // out of this run's ten, not of the file's
  game::SortScores(game);
  // Put back: eight rows at level 5 and two at -5, stored as x0..x9.
  std::string restored;
  for (int i = 0; i < 10; ++i) restored += ScoreRecord("x" + std::to_string(i), i < 8 ? 5 : -5);
  WriteBytes(path, restored);
  // The rows loaded at the start are not this run's own, so r0 to r9 must not return to the file.
  // "new" and "low" are added to the restored ten, and x8 and x9 at -5 drop out.
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
  // Equal levels: the run's row first, then the stored ones as a load
  // leaves them, last stored first; "low", out of the run's own ten, now
  // has a place.
  EXPECT_EQ(ReadBytes(path), FileOf({{"new", 5},
                                     {"x7", 5},
                                     {"x6", 5},
                                     {"x5", 5},
                                     {"x4", 5},
                                     {"x3", 5},
                                     {"x2", 5},
                                     {"x1", 5},
                                     {"x0", 5},
                                     {"low", -1}}));
}

TEST(ScoreMerge, AFileGoneOrDamagedBySaveTimeGetsThisRunsOwnTable) {
  const std::string ten = TenRecords();
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: removed
  };
  // At start-up such damage ends the program, but by save time the run has a good table of its
  // own, so the save falls back on that and reports no error.
  const Case cases[] = {
      {"removed", std::nullopt},
      {"empty", ""},
      {"cut in the last level", ten.substr(0, ten.size() - 1)},
      {"negative length", LittleEndian(-1) + ten},
      {"2 GiB length", LittleEndian(INT32_MAX) + ten},
      {"name one past the end", ScoreRecord("r0", 90) + LittleEndian(static_cast<int32_t>(ten.size())) + ten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    WriteBytes(path, ten);
    Game game(kit);
    game::StartUp(game);
    game::AddScore(game, u"new", 65);
    // An empty string in a case means a file with no bytes, while nullopt means no file at all.
    if (c.bytes)
      WriteBytes(path, *c.bytes);
    else
      std::filesystem::remove(path);
    EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
    EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();
    const std::size_t record = ScoreRecord("r0", 0).size();
    // Level 65 belongs after r0, r1 and r2 at 90, 80 and 70, so three records of 10 bytes come
    // first, then the new one, then r3 to r8. r9 is now the eleventh and drops out.
    EXPECT_EQ(ReadBytes(path), ten.substr(0, 3 * record) + ScoreRecord("new", 65) + ten.substr(3 * record, 6 * record));
  }
}

TEST(ScoreMerge, WhenNobodyElseWroteTheFileTheSaveIsTheRunsOwnTable) {
  // Stored rows of equal level, new rows of the same levels, sorts between
  // them as the score list makes them: the merge must give the very bytes
  // of the run's own sorted table.
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::string stored;
  // Levels repeat 0, 1, 2, so each level the run adds to already has at least three stored rows to
  // be ordered against.
  for (int i = 0; i < 10; ++i) stored += ScoreRecord("s" + std::to_string(i), i % 3);
  WriteBytes(path, stored);
  Game game(kit);
  game::StartUp(game);
  const std::pair<Text, int32_t> added[] = {{u"a", 1}, {u"b", 2}, {u"c", 1}, {u"d", 0}, {u"e", 2}, {u"f", 1}};
  for (const auto& [name, level] : added) {
    game::AddScore(game, name, level);
    game::SortScores(game);
  }
  EXPECT_EQ(EndStatus([&] { kit.TerminateProgram(); }), 0);
  std::string own;
  // Taken from the table after the save, with ten of its sixteen rows. By level these are e, b,
  // s8, s5, s2, then f, c, a, s7, s4.
  for (int i = 0; i < 10; ++i)
    own += ScoreRecord(kit::ToUtf8(game.scoreList[static_cast<std::size_t>(i)].name),
                       game.scoreList[static_cast<std::size_t>(i)].level);
  EXPECT_EQ(ReadBytes(path), own);
  // Pins the start as a literal, since file and table could agree and both be wrong: e was added
  // after b at the same level 2 and so comes first.
  EXPECT_EQ(own.substr(0, 2 * ScoreRecord("e", 2).size()), ScoreRecord("e", 2) + ScoreRecord("b", 2));
}

TEST(ScoreMerge, ASecondSaveOfTheSameRunDoesNotAddItsRowsAgain) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, TenRecords());
  Game game(kit);
  game::StartUp(game);
  game::AddScore(game, u"new", 95);
  game::SaveScores(game);
  const std::string once = ReadBytes(path);
  // The run's new row is in the file by now. If it still counted as unsaved, the merge would put
  // "new" in twice and push out another row.
  game::SaveScores(game);
  EXPECT_EQ(ReadBytes(path), once);
  // Makes sure that the first save did write the row, as two saves that both left it out would
  // also be equal. The 21 bytes are one record of 11 and one of 10.
  EXPECT_EQ(once.substr(0, ScoreRecord("new", 95).size() + ScoreRecord("r0", 90).size()),
            ScoreRecord("new", 95) + ScoreRecord("r0", 90));
}

}  // namespace
