// The save on Windows: moved over the old file (C rename() cannot), under a
// lock file that goes with the save, nothing left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "fake/fake_kit.h"
#include "kit/platform.h"
#include "kit/text.h"
#include "unit/end_status.h"

namespace {

using namespace std::string_literals;
using fake::FakeKit;
using fake::ProgramEnded;
using fake::ReadBytes;
using fake::WriteBytes;

std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Saves content to H.score through the kit; the status, 0 when it did not end.
int Save(FakeKit& kit, const std::string& content = "new") {
  try {
    auto out = kit.CreateForWrite(u"H.score");
    out->WriteString(kit::FromUtf8(content));
    out->Close();
  } catch (const ProgramEnded& end) {
    return end.status;
  }
  return 0;
}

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

  auto out = kit.CreateForWrite(u"H.score");
  out->WriteString(u"new content");
  EXPECT_EQ(ReadBytes(path), "old");
  out->Close();
  EXPECT_EQ(ReadBytes(path), "new content");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
  // And a file not there yet.
  std::filesystem::remove(path);
  EXPECT_EQ(Save(kit), 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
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

TEST(WindowsSave, ATemporaryFileLeftByAKilledSaveGoesWithTheNextSave) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "H.score", "old");
  WriteBytes(kit.FileRoot() / "H.score.tmp", "torn");
  EXPECT_EQ(Save(kit), 0);
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "new");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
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

TEST(WindowsSave, ASaveWaitsForAnotherSaveToClose) {
  FakeKit kit;
  WriteBytes(kit.FileRoot() / "H.score", "old");
  auto first = kit.CreateForWrite(u"H.score");
  first->WriteString(u"first");
  std::atomic<bool> secondDone = false;
  int secondStatus = 1;
  std::thread second([&] {
    secondStatus = Save(kit, "second");
    secondDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(secondDone) << "the second save did not wait";
  first->Close();
  second.join();
  EXPECT_EQ(secondStatus, 0);
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), "second");
  EXPECT_EQ(Listing(kit.FileRoot()), std::set<std::string>{"H.score"});
}

class ImpatientKit : public FakeKit {
 public:
  explicit ImpatientKit(std::chrono::milliseconds wait) { SetLockWait(wait); }
};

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
