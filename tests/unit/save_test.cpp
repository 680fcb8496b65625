// The save's order of steps and its fallbacks, over steps faked in memory, so
// that each can fail where no real file system can be made to.
#include "kit/save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kit::Found;
using kit::SaveFiles;
using Path = std::filesystem::path;

struct Faults {
  std::string resolveFailure;
  Path resolvesTo = "H.score";
  int busyTries = 0;  // before the answer below; -1 for ever
  SaveFiles::Lock lock = SaveFiles::Lock::held;
  std::string lockReason;
  Found found = Found::file;
  std::string lookReason;
  SaveFiles::Made made = SaveFiles::Made::made;
  std::string createReason;
  std::size_t room = std::string::npos;  // bytes the temporary takes
  std::string replaceFailure;
  bool opensInPlace = true;
  std::string inPlaceFailure;
};

// Files by name, and each step that did something, in order.
struct Disk {
  std::map<Path, std::string> files;
  std::vector<std::string> steps;
};

class FakeSaveFiles final : public SaveFiles {
 public:
  FakeSaveFiles(Disk& disk, Faults faults) : disk_(disk), faults_(std::move(faults)) {}

  std::string Resolve(const Path&, Path& target) override {
    disk_.steps.push_back("resolve");
    target = faults_.resolvesTo;
    return faults_.resolveFailure;
  }
  Lock TryLock(const Path& target, std::chrono::milliseconds, std::string& reason) override {
    if (disk_.steps.back() != "lock " + target.string()) disk_.steps.push_back("lock " + target.string());
    if (faults_.busyTries < 0 || tries_++ < faults_.busyTries) return Lock::busy;
    reason = faults_.lockReason;
    locked_ = faults_.lock == Lock::held;
    return faults_.lock;
  }
  void Unlock() override {
    if (locked_) disk_.steps.push_back("unlock");
    locked_ = false;
  }
  Found Look(const Path&, std::string& reason) override {
    disk_.steps.push_back("look");
    reason = faults_.lookReason;
    return faults_.found;
  }
  Made CreateTemporary(const Path& target, bool locked, std::string& reason) override {
    disk_.steps.push_back(locked ? "create" : "create unlocked");
    reason = faults_.createReason;
    if (faults_.made == Made::made) {
      temporary_ = target.string() + ".tmp";
      disk_.files[*temporary_] = "";
    }
    return faults_.made;
  }
  std::string Write(std::string_view bytes) override {
    disk_.steps.push_back("write " + std::string(bytes));
    std::string& content = disk_.files.at(*temporary_);
    const std::size_t fits = std::min(bytes.size(), faults_.room - std::min(faults_.room, content.size()));
    content.append(bytes.substr(0, fits));
    return fits < bytes.size() ? "No space left on device" : "";
  }
  std::string Replace(const Path& target) override {
    disk_.steps.push_back("replace");
    if (!faults_.replaceFailure.empty()) return faults_.replaceFailure;
    disk_.files[target] = disk_.files.at(*temporary_);
    disk_.files.erase(*temporary_);
    temporary_.reset();
    return {};
  }
  void RemoveTemporary() override {
    if (!temporary_) return;
    disk_.steps.push_back("remove");
    disk_.files.erase(*temporary_);
    temporary_.reset();
  }
  bool OpenInPlace(const Path& target) override {
    disk_.steps.push_back("open in place");
    inPlace_ = target;
    return faults_.opensInPlace;
  }
  std::string WriteInPlace(std::string_view whole) override {
    disk_.steps.push_back("write in place " + std::string(whole));
    if (faults_.inPlaceFailure.empty()) disk_.files[inPlace_] = whole;
    return faults_.inPlaceFailure;
  }

 private:
  Disk& disk_;
  Faults faults_;
  int tries_ = 0;
  bool locked_ = false;
  std::optional<Path> temporary_;
  Path inPlace_;
};

constexpr std::chrono::milliseconds wait{40};

struct Saved {
  std::string failure;
  std::vector<std::string> notes;
  std::chrono::steady_clock::duration took;
};

// "new" in two pieces, as a stream hands a long save on.
Saved SaveNew(Disk& disk, const Faults& faults) {
  Saved saved;
  const auto start = std::chrono::steady_clock::now();
  auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, faults), "H.score", wait,
                                    [&](const std::string& note) { saved.notes.push_back(note); });
  save->Append("ne");
  save->Append("w");
  saved.failure = save->Commit();
  saved.took = std::chrono::steady_clock::now() - start;
  return saved;
}

using Files = std::map<Path, std::string>;

struct Case {
  const char* name;
  std::function<void(Faults&)> fault;
  std::string failure;
  std::vector<std::string> steps;
  Files after;
  std::vector<std::string> notes;
};

TEST(Save, EachStepsFaultIsTheFailureAndLeavesTheOldFileAndNothingBeside) {
  const std::string inPlace =
      "no temporary file in its folder (Permission denied), so it is written in place, not atomically";
  const Case cases[] = {
      {"nothing wrong",
       [](Faults&) {},
       "",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "replace", "unlock"},
       {{"H.score", "new"}},
       {}},
      {"the lock free after a while",
       [](Faults& f) { f.busyTries = 3; },
       "",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "replace", "unlock"},
       {{"H.score", "new"}},
       {}},
      {"the lock held past the wait",
       [](Faults& f) { f.busyTries = -1; },
       "another save held its lock for 40 ms",
       {"resolve", "lock H.score"},
       {{"H.score", "old"}},
       {}},
      {"a lock that cannot be taken",
       [](Faults& f) {
         f.lock = SaveFiles::Lock::failed;
         f.lockReason = "another tab held its turn to save for 40 ms";
       },
       "another tab held its turn to save for 40 ms",
       {"resolve", "lock H.score"},
       {{"H.score", "old"}},
       {}},
      {"no lock on this file system",
       [](Faults& f) {
         f.lock = SaveFiles::Lock::none;
         f.lockReason = "Operation not supported";
       },
       "",
       {"resolve", "lock H.score", "look", "create unlocked", "write ne", "write w", "replace"},
       {{"H.score", "new"}},
       {"saving without a lock (Operation not supported)"}},
      {"no regular file at the name",
       [](Faults& f) { f.resolveFailure = "not a regular file"; },
       "not a regular file",
       {"resolve"},
       {{"H.score", "old"}},
       {}},
      {"a dangling link",
       [](Faults& f) { f.resolvesTo = "sync/scores"; },
       "",
       {"resolve", "lock sync/scores", "look", "create", "write ne", "write w", "replace", "unlock"},
       {{"H.score", "old"}, {"sync/scores", "new"}},
       {}},
      {"a folder there by the time the content comes",
       [](Faults& f) { f.found = Found::folder; },
       "Is a directory",
       {"resolve", "lock H.score", "look", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"a FIFO there by then",
       [](Faults& f) { f.found = Found::other; },
       "not a regular file",
       {"resolve", "lock H.score", "look", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the target unreachable by then",
       [](Faults& f) {
         f.found = Found::unreachable;
         f.lookReason = "Too many levels of symbolic links";
       },
       "Too many levels of symbolic links",
       {"resolve", "lock H.score", "look", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the temporary not creatable",
       [](Faults& f) {
         f.made = SaveFiles::Made::failed;
         f.createReason = "Read-only file system";
       },
       "Read-only file system",
       {"resolve", "lock H.score", "look", "create", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"a short write",
       [](Faults& f) { f.room = 1; },
       "No space left on device",
       {"resolve", "lock H.score", "look", "create", "write ne", "remove", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the replace refused",
       [](Faults& f) { f.replaceFailure = "Permission denied"; },
       "Permission denied",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "replace", "remove", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"no room for a temporary",
       [](Faults& f) {
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
       },
       "",
       {"resolve", "lock H.score", "look", "create", "open in place", "write in place new", "unlock"},
       {{"H.score", "new"}},
       {inPlace}},
      {"no room, and the file not writable",
       [](Faults& f) {
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
         f.opensInPlace = false;
       },
       "Permission denied",
       {"resolve", "lock H.score", "look", "create", "open in place", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the disk full in place",
       [](Faults& f) {
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
         f.inPlaceFailure = "No space left on device";
       },
       "No space left on device",
       {"resolve", "lock H.score", "look", "create", "open in place", "write in place new", "unlock"},
       {{"H.score", "old"}},
       {inPlace}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Disk disk{{{"H.score", "old"}}, {}};
    Faults faults;
    c.fault(faults);
    const Saved saved = SaveNew(disk, faults);
    EXPECT_EQ(saved.failure, c.failure);
    EXPECT_EQ(disk.steps, c.steps);
    EXPECT_EQ(disk.files, c.after);
    EXPECT_EQ(saved.notes, c.notes);
  }
}

TEST(Save, TheLockIsWaitedForAsLongAsTheWaitAndNoLonger) {
  Disk disk{{{"H.score", "old"}}, {}};
  Faults faults;
  faults.busyTries = -1;
  const Saved held = SaveNew(disk, faults);
  EXPECT_GE(held.took, wait);
  EXPECT_LT(held.took, wait + std::chrono::seconds(2));
  // A lock free at once costs no wait.
  const Saved free = SaveNew(disk, Faults{});
  EXPECT_EQ(free.failure, "");
  EXPECT_LT(free.took, wait);
}

TEST(Save, WithoutACommitTheTemporaryGoesAndTheLockIsLet) {
  Disk disk{{{"H.score", "old"}}, {}};
  {
    auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, Faults{}), "H.score", wait, nullptr);
    save->Append("half");
  }
  EXPECT_EQ(disk.steps,
            (std::vector<std::string>{"resolve", "lock H.score", "look", "create", "write half", "remove", "unlock"}));
  EXPECT_EQ(disk.files, (Files{{"H.score", "old"}}));
}

// Nothing appended is an empty file, still made the same atomic way.
TEST(Save, NothingAppendedSavesAnEmptyFile) {
  Disk disk{{{"H.score", "old"}}, {}};
  auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, Faults{}), "H.score", wait, nullptr);
  EXPECT_EQ(save->Commit(), "");
  EXPECT_EQ(disk.files, (Files{{"H.score", ""}}));
  EXPECT_EQ(disk.steps, (std::vector<std::string>{"resolve", "lock H.score", "look", "create", "replace", "unlock"}));
}

}  // namespace
