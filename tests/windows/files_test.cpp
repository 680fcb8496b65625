// The save on Windows: moved over the old file (C rename() cannot), under a
// lock file that goes with the save, nothing left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "fake/fake_kit.h"
#include "game/game.h"
#include "kit/platform.h"
#include "kit/platforms/windows/folder_path.h"
#include "kit/text.h"
#include "scores/score_table.h"
#include "unit/end_status.h"
#include "unit/saves.h"

namespace {

using namespace std::string_literals;
using fake::FakeKit;
using fake::Listing;
using fake::ProgramEnded;
using fake::ReadBytes;
using fake::Save;
using fake::WriteBytes;

// Where the system's own path of a name leads, links followed; "" when it
// leads nowhere.
std::wstring FinalPathOf(const std::filesystem::path& name) {
  const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::wstring path(32768, L'\0');
  path.resize(GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0));
  CloseHandle(file);
  return path;
}

// Starts a Unix program from wine, the way wine starts one: there is no
// handle to wait on, so the caller looks for its effect. Without wine, false.
bool StartUnix(const std::filesystem::path& program, std::wstring arguments, const std::filesystem::path& name) {
  using UnixName = char* (*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!unixName) return false;
  char* unixPath = unixName(name.c_str());
  if (!unixPath) return false;
  std::wstring command =
      program.filename().wstring() + L" " + arguments + L" " + std::filesystem::path(unixPath).wstring();
  HeapFree(GetProcessHeap(), 0, unixPath);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Within 30 s: a Linux tool started from under wine may be slow to come on
// a busy machine; the wait ends as soon as it is seen.
bool WithinAWhile(const std::function<bool()>& seen) {
  for (int tries = 0; tries < 3000; ++tries) {
    if (seen()) return true;
    Sleep(10);
  }
  return false;
}

// A symbolic link as a player has one, to a target that is there when it is
// made: under wine a Unix link (its CreateSymbolicLinkW reports success and
// makes nothing), on Windows the system's own. Removed before the kit's
// folder goes, with its target there again: wine deletes a link's target,
// not the link, and then sees no link to delete, so removing the folder
// would never end.
class Link {
 public:
  Link(std::filesystem::path link, const std::string& target)
      : link_(std::move(link)), target_(link_.parent_path() / std::filesystem::path(target).make_preferred()) {
    const std::wstring reached = FinalPathOf(target_);
    if (reached.empty()) {
      failure = "no target to link to";
    } else if (StartUnix(L"Z:\\bin\\ln", L"-s " + std::filesystem::path(target).generic_wstring(), link_)) {
      wine_ = true;
      if (!WithinAWhile([&] { return FinalPathOf(link_) == reached; })) failure = "ln made no link";
    } else if (!CreateSymbolicLinkW(link_.c_str(), std::filesystem::path(target).make_preferred().c_str(),
                                    SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
      failure = "this account may not make links: " + std::to_string(GetLastError());
    }
  }
  ~Link() {
    if (!wine_) {
      DeleteFileW(link_.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(target_.parent_path(), ignored);
    if (!std::filesystem::exists(target_, ignored)) WriteBytes(target_, "");
    if (StartUnix(L"Z:\\bin\\rm", L"-f", link_))
      WithinAWhile([&] { return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
  }
  std::string failure;  // "" once the link leads to its target

 private:
  std::filesystem::path link_, target_;
  bool wine_ = false;
};

// The lock another copy of the game holds while it saves.
struct HeldLock {
  explicit HeldLock(const std::filesystem::path& file) {
    handle = CreateFileW((file.wstring() + L".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    OVERLAPPED whole{};
    locked = handle != INVALID_HANDLE_VALUE && LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole);
  }
  ~HeldLock() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  HANDLE handle;
  bool locked;
};

TEST(WindowsSave, ReplacesAnExistingFileWhereRenameCannotAndLeavesNothingBeside) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, "old");
  WriteBytes(kit.FileRoot() / "other", "x");
  // Why the save cannot be a plain rename here.
  EXPECT_NE(std::rename((kit.FileRoot() / "other").string().c_str(), path.string().c_str()), 0);
  std::filesystem::remove(kit.FileRoot() / "other");

  EXPECT_EQ(Save(kit), 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  // And a file not there yet: created to be followed, if a link, and gone
  // again before the move.
  std::filesystem::remove(path);
  EXPECT_EQ(Save(kit, "first"), 0);
  EXPECT_EQ(ReadBytes(path), "first");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// Another copy of the game that starts while the first saves a name not
// there yet finds no file or a whole one, never an empty one to stop on.
TEST(WindowsSave, TheFirstSaveOfANameShowsNothingUnderItBeforeTheContentIsWhole) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  std::atomic<bool> saving{true};
  std::atomic<int> empty{0}, whole{0};
  // Held while the other copy has the file open, so that removing it for
  // the next round never meets an open handle.
  std::mutex looking;
  std::thread other([&] {
    while (saving) {
      const std::lock_guard<std::mutex> hold(looking);
      const HANDLE file =
          CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      LARGE_INTEGER size{};
      if (GetFileSizeEx(file, &size)) ++(size.QuadPart == 0 ? empty : whole);
      CloseHandle(file);
    }
  });
  for (int i = 0; i < 300; ++i) {
    if (Save(kit, "whole") != 0) break;
    // Seen whole once at least, so the other copy was looking.
    for (int tries = 0; tries < 100 && whole == 0; ++tries) Sleep(1);
    const std::lock_guard<std::mutex> hold(looking);
    DeleteFileW(path.c_str());
  }
  saving = false;
  other.join();
  EXPECT_TRUE(kit.errors.empty()) << kit.errors.front();
  EXPECT_EQ(empty, 0);
  EXPECT_GT(whole, 0);
}

TEST(WindowsSave, AFolderAtTheNameIsTheWriteErrorAndStays) {
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
    FakeKit kit;
    std::filesystem::create_directories(kit.FileRoot() / "H.score");
    if (!empty) WriteBytes(kit.FileRoot() / "H.score" / "inside", "x");
    EXPECT_EQ(Save(kit), -1);
    EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": Is a directory)"});
    EXPECT_TRUE(std::filesystem::is_directory(kit.FileRoot() / "H.score"));
    EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  }
}

// Saved through a link as the save on Linux goes: the target gets the
// table, the link stays, and the temporary and lock files were beside the
// target, so nothing is left in either folder.
TEST(WindowsSave, GoesThroughALinkToItsTargetAndTheLinkStays) {
  struct Case {
    const char* what;
    const char* target;  // from the game's folder
    bool there;          // the target before the save
  };
  for (const Case& c :
       {Case{"to a file beside it", "scores.bin", true}, Case{"to a file in another folder", "saves/H.score", true},
        Case{"to a name not there yet", "saves/H.score", false}}) {
    SCOPED_TRACE(c.what);
    FakeKit kit;
    const auto link = kit.FileRoot() / "H.score";
    const auto target = kit.FileRoot() / std::filesystem::path(c.target).make_preferred();
    std::filesystem::create_directories(kit.FileRoot() / "saves");
    WriteBytes(target, "old");
    const Link made(link, c.target);
    if (!made.failure.empty()) GTEST_SKIP() << made.failure;
    if (!c.there) std::filesystem::remove(target);

    EXPECT_EQ(Save(kit), 0);
    EXPECT_EQ(kit.errors, std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(FinalPathOf(link), FinalPathOf(target)) << "the link was replaced";
    // And the next save finds it again.
    EXPECT_EQ(Save(kit, "again"), 0);
    EXPECT_EQ(ReadBytes(target), "again");
    EXPECT_EQ(FinalPathOf(link), FinalPathOf(target));
    const std::set<std::string> expected = target.parent_path() == kit.FileRoot()
                                               ? std::set<std::string>{"H.score", "saves", "scores.bin"}
                                               : std::set<std::string>{"H.score", "saves"};
    EXPECT_EQ(Listing(kit.FileRoot()), expected);
    if (target.parent_path() != kit.FileRoot()) {
      EXPECT_EQ(Listing(target.parent_path()), std::set<std::string>{"H.score"});
    }
  }
}

TEST(WindowsSave, ALinkIntoAFolderNotThereIsTheWriteErrorAndStays) {
  FakeKit kit;
  const auto link = kit.FileRoot() / "H.score";
  std::filesystem::create_directories(kit.FileRoot() / "saves");
  WriteBytes(kit.FileRoot() / "saves" / "H.score", "old");
  const Link made(link, "saves/H.score");
  if (!made.failure.empty()) GTEST_SKIP() << made.failure;
  std::filesystem::remove_all(kit.FileRoot() / "saves");

  EXPECT_EQ(Save(kit), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error writing to stream (\"H.score\": No such file or directory)"});
  // Nothing put in the link's place: with its folder back, it leads there.
  std::filesystem::create_directories(kit.FileRoot() / "saves");
  WriteBytes(kit.FileRoot() / "saves" / "H.score", "back");
  EXPECT_EQ(ReadBytes(link), "back");
  EXPECT_EQ(Listing(kit.FileRoot()), (std::set<std::string>{"H.score", "saves"}));
}

class ImpatientKit : public FakeKit {
 public:
  explicit ImpatientKit(std::chrono::milliseconds wait) { SetLockWait(wait); }
};

// The lock is the target's folder's: a save of the same file under its own
// name there waits for it.
TEST(WindowsSave, ThroughALinkTheLockIsTheTargetsOne) {
  ImpatientKit kit(std::chrono::milliseconds(200));
  const auto target = kit.FileRoot() / "saves" / "H.score";
  std::filesystem::create_directories(target.parent_path());
  WriteBytes(target, "old");
  const Link made(kit.FileRoot() / "H.score", "saves/H.score");
  if (!made.failure.empty()) GTEST_SKIP() << made.failure;
  {
    const HeldLock other(target);
    ASSERT_TRUE(other.locked);
    EXPECT_EQ(Save(kit), -1);
  }
  EXPECT_EQ(kit.errors,
            std::vector<std::string>{"Error writing to stream (\"H.score\": another save held its lock for 200 ms)"});
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(FinalPathOf(kit.FileRoot() / "H.score"), FinalPathOf(target));
}

TEST(WindowsSave, AReadOnlyFileIsReplacedAndStaysReadOnly) {
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, "old");
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Save(kit), 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsSave, ALockHeldLongerThanTheWaitIsTheWriteErrorAndTheFileStays) {
  ImpatientKit kit(std::chrono::milliseconds(200));
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, "old");
  {
    const HeldLock other(path);
    ASSERT_TRUE(other.locked);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Save(kit), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  }
  EXPECT_EQ(kit.errors,
            std::vector<std::string>{"Error writing to stream (\"H.score\": another save held its lock for 200 ms)"});
  EXPECT_EQ(ReadBytes(path), "old");
  // The other save's lock file went with it.
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

// --- As another user ---------------------------------------------------------
// Wine running as root passes every mode bit, as root does. These run for
// real in windows.unit_tests_as_other_user, where wine runs as nobody; as
// root they are skipped. Modes are set the Unix way, through chmod.

bool WineRunsAsRoot() {
  wchar_t name[256];
  DWORD size = 256;
  return GetUserNameW(name, &size) && std::wstring(name) == L"root";
}

// chmod from wine, done once what it is for holds.
void ChangeMode(const char* mode, const std::filesystem::path& name, const std::function<bool()>& done) {
  ASSERT_TRUE(StartUnix(L"Z:\\bin\\chmod", std::wstring(mode, mode + std::strlen(mode)), name)) << "no wine";
  ASSERT_TRUE(WithinAWhile(done)) << "chmod " << mode << " had no effect";
}

bool Opens(const std::filesystem::path& name, DWORD access) {
  const HANDLE file = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

TEST(WindowsAsOtherUser, AFileThatMayNotBeReadIsTheReadErrorAtStartAndStays) {
  if (WineRunsAsRoot()) GTEST_SKIP() << "wine runs as root, which reads every file";
  FakeKit kit;
  const auto path = kit.FileRoot() / "H.score";
  WriteBytes(path, "abcd");
  ChangeMode("000", path, [&] { return !Opens(path, GENERIC_READ); });
  game::Game game(kit);
  EXPECT_EQ(fake::EndStatus([&] { game::LoadScores(game); }), -1);
  EXPECT_EQ(kit.errors, std::vector<std::string>{"Error reading from stream (\"H.score\": Permission denied)"});
  ChangeMode("644", path, [&] { return Opens(path, GENERIC_READ); });
  EXPECT_EQ(ReadBytes(path), "abcd");
}

TEST(WindowsAsOtherUser, AReadOnlyFileStillOpensForReading) {
  if (WineRunsAsRoot()) GTEST_SKIP() << "wine runs as root, which writes every file";
  FakeKit kit;
  const auto path = kit.FileRoot() / "f.bin";
  WriteBytes(path, std::string("\x07\x00\x00\x00", 4));
  ChangeMode("444", path, [&] { return !Opens(path, GENERIC_WRITE); });
  auto in = kit.OpenForReadWrite(u"f.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadInt(), 7);
}

TEST(WindowsAsOtherUser, WhereNoSaveCanBeWrittenTheFileIsKeptInThePlayersDataFolder) {
  if (WineRunsAsRoot()) GTEST_SKIP() << "wine runs as root, which writes every folder";
  FakeKit kit, data;
  kit.dataFolder = data.FileRoot();
  const auto here = kit.FileRoot() / "H.score";
  WriteBytes(here, "old");
  ChangeMode("444", here, [&] { return !Opens(here, GENERIC_WRITE); });
  // wine shows a folder without write bits as read-only.
  const auto readOnly = [&] { return (GetFileAttributesW(kit.FileRoot().c_str()) & FILE_ATTRIBUTE_READONLY) != 0; };
  ChangeMode("555", kit.FileRoot(), readOnly);
  // Read where it was until the first save, which goes to the data folder.
  auto in = kit.OpenForReadWrite(u"H.score");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadString(3), u"old");
  in.reset();
  EXPECT_EQ(Save(kit), 0);
  const auto kept = data.FileRoot() / "H.score";
  const std::u8string shown = kept.u8string();
  EXPECT_EQ(kit.errors, std::vector<std::string>{"\"H.score\" cannot be written where the game was started (Permission "
                                                 "denied): it is kept in " +
                                                 std::string(shown.begin(), shown.end()) + " instead"});
  EXPECT_EQ(ReadBytes(kept), "new");
  EXPECT_EQ(ReadBytes(here), "old");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  ChangeMode("755", kit.FileRoot(), [&] { return !readOnly(); });
  ChangeMode("644", here, [&] { return Opens(here, GENERIC_WRITE); });
}

// APPDATA on a share (redirected folders, roaming profiles) is a folder as
// much as one on a drive.
TEST(WindowsFiles, AFolderOnAShareOrInTheLongFormIsAbsolute) {
  struct Case {
    const wchar_t* path;
    bool absolute;
  };
  const Case cases[] = {
      {L"C:\\Users\\anna\\AppData\\Roaming", true},
      {L"c:/Users/anna", true},
      {L"\\\\server\\share\\anna\\AppData\\Roaming", true},
      {L"\\\\server\\share", true},
      {L"//server/share/anna", true},
      {L"\\\\?\\C:\\Users\\anna", true},
      {L"\\\\?\\UNC\\server\\share\\anna", true},
      {L"\\\\.\\C:\\Users\\anna", true},
      {L"", false},
      {L"AppData", false},
      {L"C:AppData", false},      // against the drive's current folder
      {L"\\Users\\anna", false},  // against the current drive
      {L"\\\\server", false},
      {L"\\\\server\\", false},
      {L"\\\\\\share", false},
      {L"\\\\?\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    EXPECT_EQ(kit::IsAbsoluteFolder(c.path), c.absolute);
  }
  // The long form names the same folder, and the data folder is made there.
  FakeKit scratch;
  const std::wstring appData = L"\\\\?\\" + std::filesystem::absolute(scratch.FileRoot()).wstring();
  wchar_t before[32768];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", before, 32768);
  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", appData.c_str()));
  std::string why;
  const auto folder = kit::PlayerDataFolder(why);
  SetEnvironmentVariableW(L"APPDATA", length ? before : nullptr);
  ASSERT_TRUE(folder) << why;
  EXPECT_TRUE(std::filesystem::is_directory(scratch.FileRoot() / "7Down"));
}

TEST(WindowsFiles, WhatIsThereOpensAndWhatIsNotIsToldApart) {
  FakeKit kit;
  const auto file = kit.FileRoot() / "H.score";
  WriteBytes(file, "12345");
  const kit::ExistingFile found = kit::OpenExistingFile(file);
  ASSERT_NE(found.file, nullptr);
  EXPECT_EQ(found.size, 5);
  char bytes[6] = {};
  EXPECT_EQ(std::fread(bytes, 1, 5, found.file), 5u);
  EXPECT_EQ(std::string(bytes), "12345");
  std::fclose(found.file);

  const kit::ExistingFile missing = kit::OpenExistingFile(kit.FileRoot() / "missing");
  EXPECT_EQ(missing.file, nullptr);
  EXPECT_TRUE(missing.absent);
  std::filesystem::create_directory(kit.FileRoot() / "folder");
  const kit::ExistingFile folder = kit::OpenExistingFile(kit.FileRoot() / "folder");
  EXPECT_EQ(folder.file, nullptr);
  EXPECT_FALSE(folder.absent);
  EXPECT_EQ(folder.reason, "Is a directory");
  // A device name is no file, and is never opened for reading.
  const kit::ExistingFile device = kit::OpenExistingFile("NUL");
  EXPECT_EQ(device.file, nullptr);
  EXPECT_TRUE(device.absent);
  EXPECT_EQ(device.reason, kit::notRegularFile);
}

TEST(WindowsFiles, AFontFileIsReadWholeAndNothingElse) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "font.ttf", "glyphs");
  const auto bytes = kit::ReadFontFile((kit.FileRoot() / "font.ttf").string());
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "glyphs");
  EXPECT_EQ(kit::ReadFontFile((kit.FileRoot() / "missing.ttf").string()), nullptr);
  EXPECT_EQ(kit::ReadFontFile(kit.FileRoot().string()), nullptr);
  EXPECT_EQ(kit::ReadFontFile("NUL"), nullptr);
}

TEST(WindowsClock, NeverGoesBack) {
  std::uint64_t last = kit::MonotonicNs();
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t now = kit::MonotonicNs();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
