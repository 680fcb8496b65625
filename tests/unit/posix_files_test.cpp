// The kit's files and saves on POSIX: what is no regular file, mode bits,
// links, another user, the folder's flock. What every platform shares is in
// kit_core_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "end_status.h"
#include "fake/fake_kit.h"
#include "kit/platform.h"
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
  std::filesystem::permissions(kit.FileRoot(), std::filesystem::perms::all);
  const auto seen = fake::AsOtherUser([&] {
    kit.errors.clear();
    auto locked = kit.OpenForReadWrite(u"locked");
    if (!locked) return "no stream"s;
    const std::string left = std::to_string(locked->BytesLeft());
    try {
      locked->ReadInt();
    } catch (const ProgramEnded& end) {
      return left + " " + std::to_string(end.status) + " " + (kit.errors.empty() ? "" : kit.errors.back());
    }
    return "read"s;
  });
  if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the mode-000 case was not run";
  EXPECT_EQ(*seen, "0 -1 Error reading from stream (\"locked\": Permission denied)");
}

TEST(Streams, ALoopOfLinksIsThereAndReadsAsTheReadError) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::filesystem::create_symlink("H.score", path);
  // Not missing: a load opens it and stops at its first read.
  EXPECT_EQ(kit.PathKind(u"H.score"), kit::pathKind::file);
  auto in = kit.OpenForReadWrite(u"H.score");
  ASSERT_TRUE(in);
  EXPECT_EQ(EndStatus([&] { in->ReadInt(); }), -1);
  EXPECT_EQ(kit.errors,
            std::vector<std::string>{"Error reading from stream (\"H.score\": Too many levels of symbolic links)"});
  EXPECT_EQ(std::filesystem::read_symlink(path), "H.score");
}

// Root opens a read-only file for writing all the same: as another user the
// open for reading and writing fails, and the read-only one must follow.
TEST(Streams, AReadOnlyFileStillOpensForReading) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "f.bin";
  WriteBytes(path, std::string("\x07\x00\x00\x00", 4));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0755), 0);
  const auto seen = fake::AsOtherUser([&] {
    auto in = kit.OpenForReadWrite(u"f.bin");
    if (!in) return "no stream: " + (kit.errors.empty() ? ""s : kit.errors.back());
    try {
      return std::to_string(in->ReadInt());
    } catch (const ProgramEnded&) {
      return kit.errors.empty() ? "ended"s : kit.errors.back();
    }
  });
  if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the file would open for writing";
  EXPECT_EQ(*seen, "7");
}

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
    EXPECT_EQ(kit.errors[0].rfind("Cannot open \"H.score\": ", 0), 0u) << kit.errors[0];
  }
}

// The names made in a folder while it was watched, in order.
class MadeNames {
 public:
  explicit MadeNames(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
  }
  ~MadeNames() {
    if (fd_ >= 0) close(fd_);
  }
  std::vector<std::string> Seen() const {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        names.emplace_back(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    return names;
  }

 private:
  int fd_;
};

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
    const auto before = Listing(kit.FileRoot());
    const mode_t mode = ModeOf(path);
    EXPECT_EQ(Save(kit), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": "s + c.reason + ")"});
    EXPECT_EQ(Listing(kit.FileRoot()), before);
    EXPECT_EQ(ModeOf(path), mode);
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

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
    ASSERT_EQ(chmod(path.c_str(), c.old), 0);
    EXPECT_EQ(Save(kit), 0);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path) & 07777, c.expected);
  }
  // A new file gets what the umask leaves of 0666, as creat() gives it.
  for (const mode_t mask : {022, 027, 0, 077}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    FakeKit kit;
    const mode_t previous = umask(mask);
    EXPECT_EQ(Save(kit), 0);
    umask(previous);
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
      ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    for (const auto& [name, to] : c.links)
      std::filesystem::create_symlink(to[0] == '@' ? root.string() + to.substr(1) : to, root / name);
    const auto rootBefore = Listing(root);
    const MadeNames made(root / "sync");
    EXPECT_EQ(Save(kit), 0);
    // The target's name comes only with the rename, whole: a copy starting
    // meanwhile never finds it empty.
    EXPECT_EQ(made.Seen(), std::vector<std::string>{"scores.tmp"});
    EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();
    EXPECT_EQ(ReadBytes(target), "new");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(target) & 07777, c.targetThere ? 0640u : 0666u & ~mask);
    for (const auto& [name, to] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(root / name)) << name;
    // Nothing beside the links, and only the file in the folder it is in.
    EXPECT_EQ(Listing(root), rootBefore);
    EXPECT_EQ(Listing(root / "sync"), std::set<std::string>{"scores"});
  }
}

// In a shared folder with the sticky bit the kernel may refuse to follow a
// stranger's link (fs.protected_symlinks): a save through one that leads to
// nothing yet, which it follows itself, gets the kernel's answer for the same
// link leading to a file.
TEST(ReplacingWrite, AStrangersLinkInAStickySharedFolderIsFollowedAsTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a stranger's link";
  for (const bool targetThere : {true, false}) {
    SCOPED_TRACE(targetThere ? "to a file" : "to nothing yet");
    FakeKit kit;
    const auto root = kit.FileRoot();
    WriteBytes(root / "theirs", "old");
    ASSERT_EQ(chmod(root.c_str(), 01777), 0);
    const auto made = fake::AsOtherUser([&] {
      return symlink("theirs", (root / "H.score").c_str()) == 0 ? std::string("made") : std::strerror(errno);
    });
    if (!made) GTEST_SKIP() << "cannot run a child as nobody here";
    ASSERT_EQ(*made, "made");
    const int opened = open((root / "H.score").c_str(), O_PATH | O_CLOEXEC);
    const bool followed = opened >= 0;
    if (followed) close(opened);
    if (!targetThere) std::filesystem::remove(root / "theirs");
    EXPECT_EQ(Save(kit), followed ? 0 : -1);
    if (followed) {
      EXPECT_TRUE(kit.errors.empty());
      EXPECT_EQ(ReadBytes(root / "theirs"), "new");
    } else {
      EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": Permission denied)"});
      EXPECT_EQ(std::filesystem::exists(root / "theirs"), targetThere);
    }
  }
}

// A link onto a stick not mounted: said at start, as it cannot be saved
// there; with nowhere else either, the write error, nothing made.
TEST(ReplacingWrite, ALinkIntoAFolderThatIsNotThereIsTheWriteError) {
  FakeKit kit;
  std::filesystem::create_symlink("gone/scores", kit.FileRoot() / "H.score");
  EXPECT_EQ(Save(kit), -1);
  EXPECT_EQ(kit.errors, (std::vector<std::string>{
                            "\"H.score\" cannot be written where the game was started (No such file or directory), and "
                            "there is no folder for the player's files (none in this test)",
                            "Error writing to stream (\"H.score\": No such file or directory)"}));
  // At start, then the error's own at the end.
  ASSERT_EQ(kit.dialogs.size(), 2u);
  EXPECT_EQ(kit.dialogs[1].kind, fake::Dialog::Kind::fatal);
  EXPECT_EQ(kit.dialogs[0].kind, fake::Dialog::Kind::notify);
  EXPECT_TRUE(kit.dialogs[0].warn);
  EXPECT_EQ(kit.dialogs[0].text,
            u"Die Punkte dieses Spiels können nicht gespeichert werden: No such file or directory; none in this test");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// A save in a folder the player cannot write, of a file they can or cannot.
std::string SaveAsOtherUser(FakeKit& kit) {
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
  WriteBytes(path, "a longer old content");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0755), 0);
  const std::string seen = SaveAsOtherUser(kit);
  if (seen == "skip") GTEST_SKIP() << "cannot run a child as nobody here, so the folder cannot be made unwritable";
  EXPECT_EQ(seen,
            "0\n\"H.score\": no temporary file in its folder (Permission denied), so it is written in place, through a "
            "journal");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ModeOf(path) & 07777, 0666u);
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});

  // Neither the folder nor the file, and no folder for the player's files:
  // the write error, the file as it was.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  const std::string nowhere =
      "\"H.score\" cannot be written where the game was started (Permission denied), and there is no folder for the "
      "player's files (none in this test)";
  EXPECT_EQ(SaveAsOtherUser(kit), "-1\n" + nowhere + "\nError writing to stream (\"H.score\": Permission denied)");
  EXPECT_EQ(ReadBytes(path), "new");
  // No file yet and a folder that cannot be written: the same.
  std::filesystem::remove(path);
  EXPECT_EQ(SaveAsOtherUser(kit), "-1\n" + nowhere + "\nError writing to stream (\"H.score\": Permission denied)");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A folder of its own for the player's files, removed with it.
struct DataFolder {
  DataFolder() : kit(std::make_unique<FakeKit>()) {}
  std::unique_ptr<FakeKit> kit;  // only for its temporary folder
  std::filesystem::path Path() const { return kit->FileRoot(); }
};

TEST(FilePlace, WhereNoSaveCanBeWrittenTheFileIsKeptInThePlayersDataFolder) {
  struct Case {
    const char* what;
    const char* here;  // H.score where the game started, nullptr for none
    const char* kept;  // H.score in the data folder
    mode_t dataMode;
    const char* read;  // what reading the file gives
    int status;        // of the save
    const char* hereAfter;
    const char* keptAfter;
  };
  const Case cases[] = {
      {"no file yet", nullptr, nullptr, 0777, "(none)", 0, nullptr, "new"},
      // Read where it was until the first save; that one stays as it was.
      {"a file that may not be written", "old", nullptr, 0777, "old", 0, "old", "new"},
      {"the data folder has the file", "old", "kept", 0777, "kept", 0, "old", "new"},
      // Only when that fails too is it the write error.
      {"a data folder that cannot be written", "old", nullptr, 0555, "old", -1, "old", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const DataFolder data;
    kit.dataFolder = data.Path();
    const auto here = kit.FileRoot() / "H.score";
    const auto kept = data.Path() / "H.score";
    if (c.here) WriteBytes(here, c.here);
    if (c.kept) WriteBytes(kept, c.kept);
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0555), 0);
    ASSERT_EQ(chmod(data.Path().c_str(), c.dataMode), 0);
    const auto seen = fake::AsOtherUser([&] {
      std::string read = "(none)";
      if (kit.PathKind(u"H.score") == kit::pathKind::file) {
        auto in = kit.OpenForReadWrite(u"H.score");
        read = in ? kit::ToUtf8(in->ReadString(static_cast<int32_t>(in->BytesLeft()))) : "(no stream)";
      }
      std::string seen = read + "\n" + std::to_string(Save(kit));
      for (const auto& error : kit.errors) seen += "\n" + error;
      for (const auto& box : kit.dialogs)
        if (box.kind == fake::Dialog::Kind::notify) seen += "\nbox: " + kit::ToUtf8(box.text);
      return seen;
    });
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0755), 0);
    ASSERT_EQ(chmod(data.Path().c_str(), 0755), 0);
    if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the folder cannot be made unwritable";
    const std::string place = "\"H.score\" cannot be written where the game was started (Permission denied)";
    const std::string told = c.status == 0 ? place + ": it is kept in " + kept.string() + " instead"
                                           : place + ", nor in " + kept.string() + " (Permission denied)";
    std::string expected = std::string(c.read) + "\n" + std::to_string(c.status) + "\n" + told;
    if (c.status != 0)
      expected +=
          "\nError writing to stream (\"H.score\": Permission denied)\nbox: Die Punkte dieses Spiels können "
          "nicht gespeichert werden: Permission denied; " +
          kept.string() + ": Permission denied";
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(std::filesystem::exists(here) ? ReadBytes(here) : "(none)", c.hereAfter ? c.hereAfter : "(none)");
    EXPECT_EQ(std::filesystem::exists(kept) ? ReadBytes(kept) : "(none)", c.keptAfter ? c.keptAfter : "(none)");
    EXPECT_EQ(Listing(kit.FileRoot()).size(), c.here ? 1u : 0u);
  }
}

// What a player who is not root sees of a save: the status, then standard
// error and the boxes, one a line.
std::string Seen(FakeKit& kit, int status) {
  std::string seen = std::to_string(status);
  for (const auto& error : kit.errors) seen += "\n" + error;
  // The error's own box at the end comes with its line.
  for (const auto& box : kit.dialogs)
    if (box.kind == fake::Dialog::Kind::notify) seen += "\nbox: " + kit::ToUtf8(box.text);
  return seen;
}

std::string Content(const std::filesystem::path& path) {
  return std::filesystem::exists(path) ? ReadBytes(path) : "(none)";
}

// A shared folder with the sticky bit (a games folder, /tmp): root's file
// there may not be renamed over by another player, whatever its mode bits;
// the start check says so as the rename would, and the save takes the way
// that works: in place where the file may be written, else the data folder.
TEST(FilePlace, InAStickySharedFolderAStrangersFileIsWrittenInPlaceOrKeptInTheDataFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to be the stranger";
  struct Case {
    const char* what;
    int mode;                 // root's H.score, -1 for none
    bool strangersTemporary;  // root's H.score.tmp beside it
    const char* told;         // after the status; "@" stands for the data folder's H.score
    const char* here;
    const char* kept;
  };
  const std::string notPermitted = "Operation not permitted";
  const Case cases[] = {
      {"a stranger's file anyone may write", 0666, false,
       "\"H.score\": no temporary file in its folder (Operation not permitted), so it is written in place, through a "
       "journal",
       "new", "(none)"},
      {"a stranger's file only they may write", 0644, false,
       "\"H.score\" cannot be written where the game was started (Operation not permitted): it is kept in @ instead",
       "old", "new"},
      {"a stranger's temporary file left, no file yet", -1, true, "", "new", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const DataFolder data;
    kit.dataFolder = data.Path() / "7down";
    const auto here = kit.FileRoot() / "H.score";
    const auto kept = *kit.dataFolder / "H.score";
    if (c.mode >= 0) {
      WriteBytes(here, "old");
      ASSERT_EQ(chmod(here.c_str(), static_cast<mode_t>(c.mode)), 0);
    }
    if (c.strangersTemporary) WriteBytes(kit.FileRoot() / "H.score.tmp", "theirs");
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), 01777), 0);
    ASSERT_EQ(chmod(data.Path().c_str(), 0777), 0);
    const auto seen = fake::AsOtherUser([&] {
      std::string why;
      const std::string check = kit::SaveCanWrite(here, why) ? "can write" : "cannot: " + why;
      static_cast<void>(kit.PathKind(u"H.score"));  // the start
      return check + "\n" + Seen(kit, Save(kit));
    });
    if (!seen) GTEST_SKIP() << "cannot run a child as nobody here";
    std::string told = c.told;
    if (const auto at = told.find('@'); at != std::string::npos) told.replace(at, 1, kept.string());
    const std::string check = c.mode == 0644 ? "cannot: " + notPermitted : "can write";
    EXPECT_EQ(*seen, check + "\n0" + (told.empty() ? "" : "\n" + told));
    EXPECT_EQ(Content(here), c.here);
    EXPECT_EQ(Content(kept), c.kept);
    // Theirs stays; ours went.
    const std::set<std::string> left =
        c.strangersTemporary ? std::set<std::string>{"H.score", "H.score.tmp"} : std::set<std::string>{"H.score"};
    EXPECT_EQ(Listing(kit.FileRoot()), left);
  }
  // Root passes the sticky bit's rule (CAP_FOWNER), as the kernel lets it:
  // nobody's file in nobody's folder is replaced as ever.
  FakeKit kit;
  const auto here = kit.FileRoot() / "H.score";
  WriteBytes(here, "old");
  ASSERT_EQ(chmod(here.c_str(), 0644), 0);
  ASSERT_EQ(chown(here.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(kit.FileRoot().c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(kit.FileRoot().c_str(), 01777), 0);
  std::string why;
  EXPECT_TRUE(kit::SaveCanWrite(here, why)) << why;
  EXPECT_EQ(Save(kit), 0);
  EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();
  EXPECT_EQ(ReadBytes(here), "new");
  ASSERT_EQ(chown(kit.FileRoot().c_str(), 0, 0), 0);
}

// The data folder's H.score must be able to hold the file: a link onto a
// stick not mounted or a FIFO is no place, and until that folder has a file
// of its own the table read is the real one where the game was started.
TEST(FilePlace, ADataFolderThatCannotHoldTheFileIsNotChosenAndTheRealTableIsRead) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;  // the data folder's H.score
    const char* reason;                                      // why it is not chosen; nullptr where it is
    const char* linkedAfter;                                 // data/sync/scores after the save
  };
  const Case cases[] = {
      {"a link onto a stick not mounted",
       [](const std::filesystem::path& kept) { std::filesystem::create_symlink("stick/scores", kept); },
       "No such file or directory", "(none)"},
      {"a FIFO", [](const std::filesystem::path& kept) { MakeSpecial(kept, "fifo"); }, "not a regular file", "(none)"},
      {"a link to a name that can be made",
       [](const std::filesystem::path& kept) {
         std::filesystem::create_directory(kept.parent_path() / "sync");
         std::filesystem::create_symlink("sync/scores", kept);
       },
       nullptr, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const DataFolder data;
    kit.dataFolder = data.Path();
    const auto here = kit.FileRoot() / "H.score";
    const auto kept = data.Path() / "H.score";
    WriteBytes(here, "old");
    c.make(kept);
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0555), 0);
    ASSERT_EQ(chmod(data.Path().c_str(), 0777), 0);
    if (std::filesystem::exists(data.Path() / "sync")) {
      ASSERT_EQ(chmod((data.Path() / "sync").c_str(), 0777), 0);
    }
    const auto seen = fake::AsOtherUser([&] {
      std::string read = "(none)";
      if (kit.PathKind(u"H.score") == kit::pathKind::file) {
        auto in = kit.OpenForReadWrite(u"H.score");
        read = in ? kit::ToUtf8(in->ReadString(static_cast<int32_t>(in->BytesLeft()))) : "(no stream)";
      }
      return read + "\n" + Seen(kit, Save(kit));
    });
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), 0755), 0);
    if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the folder cannot be made unwritable";
    const std::string place = "\"H.score\" cannot be written where the game was started (Permission denied)";
    const std::string expected =
        c.reason ? "old\n-1\n" + place + ", nor in " + kept.string() + " (" + c.reason +
                       ")\nError writing to stream (\"H.score\": Permission denied)\nbox: Die Punkte dieses Spiels "
                       "können nicht gespeichert werden: Permission denied; " +
                       kept.string() + ": " + c.reason
                 : "old\n0\n" + place + ": it is kept in " + kept.string() + " instead";
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(ReadBytes(here), "old");
    EXPECT_EQ(Content(data.Path() / "sync" / "scores"), c.linkedAfter);
  }
}

// A folder changed during the run: the place chosen at start cannot take
// the save any more, but another can.
TEST(FilePlace, AFolderChangedDuringTheRunHasTheSaveTakenWhereItCanBe) {
  struct Case {
    const char* what;
    mode_t hereMode;  // the start folder's at start
    std::function<void(const std::filesystem::path& here, const std::filesystem::path& data)> change;
    const char* told;  // at the save; "@here", "@kept" for the files
    const char* hereAfter;
    const char* keptAfter;
  };
  const Case cases[] = {
      {"the data folder deleted", 0555,
       [](const std::filesystem::path&, const std::filesystem::path& data) { std::filesystem::remove_all(data); }, "",
       "old", "new"},
      {"the data folder made unwritable, the start folder writable again", 0555,
       [](const std::filesystem::path& here, const std::filesystem::path& data) {
         chmod(data.c_str(), 0555);
         chmod(here.c_str(), 0755);
       },
       "\"H.score\" cannot be written in @kept any more (Permission denied): it is kept in @here instead", "new",
       "(none)"},
      {"the start folder made unwritable", 0755,
       [](const std::filesystem::path& here, const std::filesystem::path&) { chmod(here.c_str(), 0555); },
       "\"H.score\" cannot be written in @here any more (Permission denied): it is kept in @kept instead", "old",
       "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const DataFolder data;
    kit.dataFolder = data.Path() / "7down";
    const auto here = kit.FileRoot() / "H.score";
    const auto kept = *kit.dataFolder / "H.score";
    WriteBytes(here, "old");
    ASSERT_EQ(chmod(here.c_str(), 0644), 0);
    // The player's own folders, which they may change as they play.
    std::filesystem::create_directory(*kit.dataFolder);
    for (const auto& folder : {kit.FileRoot(), data.Path(), *kit.dataFolder})
      ASSERT_EQ(chown(folder.c_str(), geteuid() == 0 ? 65534 : geteuid(), geteuid() == 0 ? 65534 : getegid()), 0);
    ASSERT_EQ(chmod(kit.FileRoot().c_str(), c.hereMode), 0);
    const auto seen = fake::AsOtherUser([&] {
      static_cast<void>(kit.PathKind(u"H.score"));  // the start
      kit.errors.clear();
      c.change(kit.FileRoot(), *kit.dataFolder);
      return Seen(kit, Save(kit));
    });
    chmod(kit.FileRoot().c_str(), 0755);
    if (!seen) GTEST_SKIP() << "cannot run a child as nobody here, so the folders cannot be made unwritable";
    std::string told = c.told;
    for (const auto& [name, path] : {std::pair{"@here", here}, std::pair{"@kept", kept}})
      if (const auto at = told.find(name); at != std::string::npos) told.replace(at, std::strlen(name), path.string());
    EXPECT_EQ(*seen, "0" + (told.empty() ? "" : "\n" + told));
    EXPECT_EQ(Content(here), c.hereAfter);
    EXPECT_EQ(Content(kept), c.keptAfter);
  }
}

// Set for the test's length, as it was afterwards.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(FilePlace, ThePlayersDataFolderIsTheDesktopLaunchersOne) {
  FakeKit scratch;
  const std::string home = (scratch.FileRoot() / "home").string();
  const std::string xdg = (scratch.FileRoot() / "xdg").string();
  struct Case {
    std::optional<std::string> xdgDataHome, home;
    std::string expected;  // the folder, or "why: " and the reason
  };
  const Case cases[] = {
      {xdg, home, xdg + "/7down"},
      {std::nullopt, home, home + "/.local/share/7down"},
      {"", home, home + "/.local/share/7down"},
      {"relative/share", home, home + "/.local/share/7down"},
      {xdg, std::nullopt, xdg + "/7down"},
      {std::nullopt, std::nullopt, "why: HOME is not set or no absolute path"},
      {"", "relative", "why: HOME is not set or no absolute path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgDataHome.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)"));
    Environment environment;
    environment.Set("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
    environment.Set("HOME", c.home ? c.home->c_str() : nullptr);
    std::string why;
    const auto folder = kit::PlayerDataFolder(why);
    EXPECT_EQ(folder ? folder->string() : "why: " + why, c.expected);
    // Made where it was not there, as the launcher makes it.
    if (folder) {
      EXPECT_TRUE(std::filesystem::is_directory(*folder));
    }
  }
  // A folder that cannot be made is no data folder.
  Environment environment;
  WriteBytes(scratch.FileRoot() / "file", "");
  environment.Set("XDG_DATA_HOME", (scratch.FileRoot() / "file").c_str());
  std::string why;
  EXPECT_FALSE(kit::PlayerDataFolder(why));
  EXPECT_EQ(why, (scratch.FileRoot() / "file" / "7down").string() + ": Not a directory");
}

class ImpatientKit : public FakeKit {
 public:
  explicit ImpatientKit(std::chrono::milliseconds wait) { SetLockWait(wait); }
};

TEST(ReplacingWrite, ALockHeldLongerThanTheWaitIsTheWriteErrorAndTheFileStays) {
  ImpatientKit kit(std::chrono::milliseconds(200));
  WriteBytes(kit.FileRoot() / "H.score", "old");
  // Another process would hold it the same way: flock on the folder.
  const int folder = open(kit.FileRoot().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Save(kit), -1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  close(folder);
  EXPECT_EQ(kit.errors,
            std::vector<std::string>{"Error writing to stream (\"H.score\": another save held its lock for 200 ms)"});
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "old");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

}  // namespace
