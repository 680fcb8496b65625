// The kit's files and saves on POSIX: what is no regular file, mode bits,
// links, another user, the folder's flock. What every platform shares is in
// kit_core_test.cpp.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "end_status.h"
#include "fake/fake_kit.h"
#include "kit/text.h"
#include "other_user.h"
#include "saves.h"
#include "special_files.h"

namespace {

using namespace std::string_literals;
using fake::EndStatus;
using fake::FakeKit;
using fake::Listing;
using fake::MakeSpecial;
using fake::ProgramEnded;
using fake::ReadBytes;
using fake::Save;
using fake::WriteBytes;

// Something that exists but will not open still gives a stream, with no error yet and no bytes
// left. The error comes with the first read and ends the program with -1. A missing file gives a
// null stream instead, so a caller can tell the two apart.
TEST(Streams, WhatIsThereButCannotBeOpenedReadsAsTheReadErrorWithTheReason) {
  FakeKit kit;
  std::filesystem::create_directory(kit.FileRoot() / "H.score");
  EXPECT_EQ(kit.PathKind(u"H.score"), kit::pathKind::directory);
  auto in = kit.OpenForReadWrite(u"H.score");
  ASSERT_TRUE(in);
  EXPECT_TRUE(kit.errors.empty());
  EXPECT_EQ(in->BytesLeft(), 0);
  EXPECT_EQ(EndStatus([&] { in->ReadInt(); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"H.score\": Is a directory)"});

  WriteBytes(kit.FileRoot() / "locked", "abcd");
  std::filesystem::permissions(kit.FileRoot() / "locked", std::filesystem::perms::none);
  // The folder is opened to everyone so that the other user can reach the file. Only the file's
  // own mode 000 is then left to refuse the open.
  std::filesystem::permissions(kit.FileRoot(), std::filesystem::perms::all);
  // What the other user sees comes back as one string, checked in the test itself. The errors are
  // cleared first because the directory case above has already left one in the list.
  const auto seen = fake::AsOtherUser([&] {
    kit.errors.clear();
    auto locked = kit.OpenForReadWrite(u"locked");
    // The s suffix matters: all returns of a lambda without a declared type must have the same
    // type, and the middle one is a std::string.
    if (!locked) return "no stream"s;
    const std::string left = std::to_string(locked->BytesLeft());
    try {
      locked->ReadInt();
    } catch (const ProgramEnded& end) {
      // Joined as bytes left, status and last error, so the expected text begins "0 -1 ": nothing
      // to read, then the end with -1.
      return left + " " + std::to_string(end.status) + " " + (kit.errors.empty() ? "" : kit.errors.back());
    }
    return "read"s;
  });
  // No value means the child could not be run. The directory case above has been checked by then,
  // so only this half is skipped.
  if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the mode-000 case was not run";
  EXPECT_EQ(*seen, "0 -1 Error reading from stream (\"locked\": Permission denied)");
}

// These give a null stream and one error line, and the program goes on: an end would leave the
// test as an uncaught ProgramEnded. A fifo is among them because a plain open of one can wait for
// its other end.
TEST(Streams, WhatIsNotThereOrNoFileDoesNotOpenAndNothingBlocks) {
  for (const std::string kind : {"missing", "dangling link", "fifo", "socket", "link to /dev/null", "link to a fifo"}) {
    SCOPED_TRACE(kind);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    if (kind == "dangling link")
      std::filesystem::create_symlink("nowhere", path);
    else if (kind != "missing")
      MakeSpecial(path, kind);
    EXPECT_EQ(kit.PathKind(u"H.score"), kit::pathKind::none);
    EXPECT_EQ(kit.OpenForReadWrite(u"H.score"), nullptr);
    ASSERT_EQ(kit.errors.size(), 1u);
    // rfind with position 0 asks whether the text starts with this prefix. What follows is the
    // reason, which is left open here because it may differ between the kinds.
    EXPECT_EQ(kit.errors[0].rfind("Cannot open \"H.score\": ", 0), 0u) << kit.errors[0];
  }
}

// lstat looks at a link itself, not at its target, so a link replaced by a file shows up as a
// changed mode. The result includes the file type bits; callers who want only the permissions mask
// it with 07777. Where nothing can be examined it is 0.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(ReplacingWrite, NothingButARegularFileIsReplacedAndNothingBlocks) {
  struct Case {
    const char* kind;
    const char* reason;
  };
  const Case cases[] = {
      {"empty directory", "Is a directory"}, {"link to a directory", "Is a directory"},
      {"fifo", "not a regular file"},        {"link to a fifo", "not a regular file"},
      {"socket", "not a regular file"},      {"link to /dev/null", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    MakeSpecial(path, c.kind);
    // Names and mode are taken before the save. Comparing them afterwards shows both a temporary
    // file left behind and an entry that was swapped for another type.
    const auto before = Listing(kit.FileRoot());
    const mode_t mode = ModeOf(path);
    EXPECT_EQ(Save(kit), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": "s + c.reason + ")"});
    EXPECT_EQ(Listing(kit.FileRoot()), before);
    EXPECT_EQ(ModeOf(path), mode);
  }
  // A save that followed the link and renamed its new file over the target would have turned the
  // device into a regular file, which a run as root could really do.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// The expected mode is the old one & 0666: 06755 loses set-user-ID, set-group-ID and the execute
// bits and becomes 0644. The 0444 row shows that a read-only file is still replaced and stays
// read-only.
TEST(ReplacingWrite, TheNewFileTakesOnlyTheOldReadAndWriteBits) {
  struct Case {
    mode_t old, expected;
  };
  const Case cases[] = {
      {06755, 0644}, {04777, 0666}, {02640, 0640}, {01600, 0600}, {0600, 0600}, {0444, 0444}, {0200, 0200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.old);
    FakeKit kit;
    const auto path = kit.FileRoot() / "H.score";
    WriteBytes(path, "old");
    // chmod sets the bits exactly, whatever the umask is; bits given when a file is created would
    // be cut by it.
    ASSERT_EQ(chmod(path.c_str(), c.old), 0);
    EXPECT_EQ(Save(kit), 0);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path) & 07777, c.expected);
  }
  // A new file gets what the umask leaves of 0666, as creat() gives it.
  for (const mode_t mask : {022, 027, 0, 077}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    FakeKit kit;
    // The umask belongs to the whole process, so it is put back right after the save and before
    // the check, or later tests would create their files with it.
    const mode_t previous = umask(mask);
    EXPECT_EQ(Save(kit), 0);
    umask(previous);
    // For mask 027 this is 0666 & ~027 = 0640; for 0 all of 0666 stays.
    EXPECT_EQ(ModeOf(kit.FileRoot() / "H.score") & 07777, 0666 & ~mask);
  }
}

TEST(ReplacingWrite, ALinkIsSavedThroughToTheFileItEndsAt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    bool targetThere;
  };
  const Case cases[] = {
      {"relative link", {{"H.score", "sync/scores"}}, true},
      {"absolute link", {{"H.score", "@/sync/scores"}}, true},
      {"chain of links", {{"H.score", "hop"}, {"hop", "sync/scores"}}, true},
      {"link through a linked folder", {{"H.score", "folder/scores"}, {"folder", "sync"}}, true},
      {"dangling link", {{"H.score", "sync/scores"}}, false},
      {"dangling chain", {{"H.score", "hop"}, {"hop", "sync/scores"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const auto root = kit.FileRoot();
    std::filesystem::create_directory(root / "sync");
    const auto target = root / "sync" / "scores";
    if (c.targetThere) {
      WriteBytes(target, "old");
      // 0640 is not what a new file gets under the common umask 022 (0644), so the check below can
      // tell a kept mode from a default one.
      ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    // A leading '@' stands for the kit's root folder, whose path is known only at run time:
    // "@/sync/scores" becomes the root followed by "/sync/scores". Other targets stay relative to
    // the folder the link is in.
    for (const auto& [name, to] : c.links)
      std::filesystem::create_symlink(to[0] == '@' ? root.string() + to.substr(1) : to, root / name);
    const auto rootBefore = Listing(root);
    EXPECT_EQ(Save(kit), 0);
    EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();
    EXPECT_EQ(ReadBytes(target), "new");
    // The umask can only be read by setting it, hence the two calls. It is needed for the dangling
    // cases, where the save creates the target as a new file.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(target) & 07777, c.targetThere ? 0640u : 0666u & ~mask);
    // A save that renamed its file onto "H.score" would leave a regular file here and the real
    // target untouched.
    for (const auto& [name, to] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(root / name)) << name;
    // Nothing beside the links, and only the file in the folder it is in.
    EXPECT_EQ(Listing(root), rootBefore);
    EXPECT_EQ(Listing(root / "sync"), std::set<std::string>{"scores"});
  }
}

// A dangling link is written through only if its target's folder exists. The save does not create
// the folder, and it does not replace the link with a file either.
TEST(ReplacingWrite, ALinkIntoAFolderThatIsNotThereIsTheWriteError) {
  FakeKit kit;
  std::filesystem::create_symlink("gone/scores", kit.FileRoot() / "H.score");
  EXPECT_EQ(Save(kit), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": No such file or directory)"});
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// A save in a folder the player cannot write, of a file they can or cannot.
std::string SaveAsOtherUser(FakeKit& kit) {
  // Gives the status and then each error on its own line, for example "-1\nError writing ...". The
  // text "skip" stands for a child that could not be run.
  return fake::AsOtherUser([&] {
           kit.errors.clear();
           const int status = Save(kit);
           std::string seen = std::to_string(status);
           for (const auto& error : kit.errors) seen += "\n" + error;
           return seen;
         })
      .value_or("skip");
}

TEST(ReplacingWrite, InAFolderThatCannotBeWrittenAWritableFileIsWrittenInPlace) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  // Longer than the "new" that is saved over it, so writing in place without cutting the file
  // would leave the old tail and fail the comparison.
  WriteBytes(path, "a longer old content");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  // With 0755 others can enter the folder but create nothing in it, while the file's 0666 lets
  // them write the file itself.
  ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0755), 0);
  const std::string seen = SaveAsOtherUser(kit);
  if (seen == "skip") GTEST_SKIP() << "cannot run a child as nobody here, so the folder cannot be made unwritable";
  // The status is 0 although a line was reported: writing in place is a notice, not a failed save.
  EXPECT_EQ(seen,
            "0\n\"H.score\": no temporary file in its folder (Permission denied), so it is written in place, not "
            "atomically");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ModeOf(path) & 07777, 0666u);
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});

  // Neither the folder nor the file: the write error, the file as it was.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The first half left "new" in the file, so finding it again shows that the refused save did not
  // cut or empty it.
  EXPECT_EQ(SaveAsOtherUser(kit), "-1\nError writing to stream (\"H.score\": Permission denied)");
  EXPECT_EQ(ReadBytes(path), "new");
  // No file yet and a folder that cannot be written: the same.
  std::filesystem::remove(path);
  EXPECT_EQ(SaveAsOtherUser(kit), "-1\nError writing to stream (\"H.score\": Permission denied)");
  EXPECT_FALSE(std::filesystem::exists(path));
}

class ImpatientKit : public FakeKit {
 public:
  // The wait is set in the constructor, so it holds from the kit's first save on.
  explicit ImpatientKit(std::chrono::milliseconds wait) { SetLockWait(wait); }
};

TEST(ReplacingWrite, ALockHeldLongerThanTheWaitIsTheWriteErrorAndTheFileStays) {
  ImpatientKit kit(std::chrono::milliseconds(200));
  WriteBytes(kit.FileRoot() / "H.score", "old");
  // Another process would hold it the same way: flock on the folder.
  const int folder = open(kit.FileRoot().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  // A flock belongs to the open file description, not to the process, so this descriptor also
  // blocks a save made by the same process through its own open of the folder.
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Save(kit), -1);
  // Only the lower bound is checked; how much longer the save takes depends on the load of the
  // machine.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  // Closing the only descriptor of this open also releases the lock.
  close(folder);
  EXPECT_EQ(kit.errors,
            std::vector<std::string>{"Error writing to stream (\"H.score\": another save held its lock for 200 ms)"});
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "old");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

}  // namespace
