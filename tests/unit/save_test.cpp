// The save's order of steps and its fallbacks, over steps faked in memory, so
// that each can fail where no real file system can be made to.
#include "kit/save.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Left as they are, these values let every step succeed. A test changes just the fields for the
// fault it wants, and an empty reason or failure means there is none.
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
  // npos stands for no limit, here and for the room in place.
  std::size_t room = std::string::npos;  // bytes the temporary takes
  std::string syncFailure;
  std::string replaceFailure;
  bool opensInPlace = true;
  std::size_t roomInPlace = std::string::npos;  // the bytes the target may grow to
};

// Files by name, and each step that did something, in order; and each
// content the file written in place had on the way, byte by byte, as a kill
// could leave it.
struct Disk {
  std::map<Path, std::string> files;
  std::vector<std::string> steps;
  std::vector<std::string> moments;
};

// Tells a save's text from the journal's mark, whose bytes would be unreadable in a list of steps.
// An empty string counts as printable.
bool Printable(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The save owns this object and destroys it, so whatever a test looks at afterwards is kept in the
// Disk, which the test owns and which has to outlive the save.
class FakeSaveFiles final : public SaveFiles {
 public:
  FakeSaveFiles(Disk& disk, Faults faults) : disk_(disk), faults_(std::move(faults)) {}

  std::string Resolve(const Path&, Path& target) override {
    disk_.steps.push_back("resolve");
    target = faults_.resolvesTo;
    return faults_.resolveFailure;
  }
  Lock TryLock(const Path& target, std::chrono::milliseconds, std::string& reason) override {
    // Tries in a row for one target are logged as a single step, so the expected lists don't
    // depend on how often the save polls. Reading back() needs a step before it, which Resolve has
    // logged.
    if (disk_.steps.back() != "lock " + target.string()) disk_.steps.push_back("lock " + target.string());
    // With busyTries at 3, tries 0, 1 and 2 are busy and the fourth gets the real answer. A
    // negative count is busy for good and never reaches the counter.
    if (faults_.busyTries < 0 || tries_++ < faults_.busyTries) return Lock::busy;
    reason = faults_.lockReason;
    // Just a lock really held is remembered, so an Unlock after none or failed logs nothing, and
    // neither does a second Unlock.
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
    // Whether the save believes it holds the lock is written into the step, so a save going on
    // without one can be told from the usual one.
    disk_.steps.push_back(locked ? "create" : "create unlocked");
    reason = faults_.createReason;
    // The file appears on the disk only when the creation succeeds; after failed or noRoom there
    // is nothing to remove, and RemoveTemporary stays silent.
    if (faults_.made == Made::made) {
      temporary_ = target.string() + ".tmp";
      disk_.files[*temporary_] = "";
    }
    return faults_.made;
  }
  std::string Write(std::string_view bytes) override {
    disk_.steps.push_back("write " + std::string(bytes));
    std::string& content = disk_.files.at(*temporary_);
    // Takes what still fits, as a real short write does: with room for 1 byte, "ne" leaves "n"
    // behind and returns the failure. The inner min keeps the subtraction from wrapping below zero
    // once the content fills the room.
    const std::size_t fits = std::min(bytes.size(), faults_.room - std::min(faults_.room, content.size()));
    content.append(bytes.substr(0, fits));
    return fits < bytes.size() ? "No space left on device" : "";
  }
  std::string Sync() override {
    disk_.steps.push_back("sync");
    return faults_.syncFailure;
  }
  std::string Replace(const Path& target) override {
    disk_.steps.push_back("replace");
    // A refused replace keeps the temporary, so the save still has to remove it. After a
    // successful one the name is forgotten, and a later RemoveTemporary logs no step.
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
    // The file must be there already, since writing in place never creates one here. An empty file
    // will do.
    return faults_.opensInPlace && disk_.files.count(target);
  }
  std::string SizeInPlace(long long& size) override {
    // Neither this nor ReadAt logs a step: the list shows what changes the disk or guards it, not
    // the looking up in between.
    size = static_cast<long long>(disk_.files.at(inPlace_).size());
    return {};
  }
  std::string ReadAt(long long at, std::size_t count, std::string& bytes) override {
    const std::string& content = disk_.files.at(inPlace_);
    // A read that runs past the end is a failure as a whole, never a shorter result.
    if (static_cast<std::size_t>(at) + count > content.size()) return "end of file";
    bytes = content.substr(static_cast<std::size_t>(at), count);
    return {};
  }
  std::string WriteAt(long long at, std::string_view bytes) override {
    disk_.steps.push_back("write at " + std::to_string(at) +
                          (Printable(bytes) ? ": " + std::string(bytes) : " a mark"));
    std::string& content = disk_.files.at(inPlace_);
    // One byte at a time, with the whole content noted after each, so a test can look at the file
    // as it would be if the process died between any two bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::size_t to = static_cast<std::size_t>(at) + i;
      // Checked per byte, so the bytes before the limit stay written. With room for 4 and "ne"
      // written at 3, the "n" goes in and the "e" fails, leaving "oldn" for the save to cut back
      // to "old".
      if (to >= faults_.roomInPlace) return "No space left on device";
      // A write beyond the end fills the gap with zero bytes, as a file system does.
      if (to >= content.size()) content.resize(to + 1, '\0');
      content[to] = bytes[i];
      disk_.moments.push_back(content);
    }
    return {};
  }
  std::string CutAt(long long size) override {
    disk_.steps.push_back("cut at " + std::to_string(size));
    disk_.files.at(inPlace_).resize(static_cast<std::size_t>(size));
    // Cutting is one step with no state in between, so it adds a single moment.
    disk_.moments.push_back(disk_.files.at(inPlace_));
    return {};
  }

 private:
  Disk& disk_;
  Faults faults_;
  int tries_ = 0;
  bool locked_ = false;
  std::optional<Path> temporary_;
  Path inPlace_;
};

// Short enough to sit out in a test; the failure for a lock held too long names this number, "40
// ms".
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
  // The lambda writes into saved, which is declared before save and so still exists while the save
  // is being destroyed.
  auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, faults), "H.score", wait,
                                    [&](const std::string& note) { saved.notes.push_back(note); });
  // What Append meets is not looked at here: a failure is kept and comes out of Commit. After a
  // short write of "ne", the "w" therefore reaches no step at all.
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
  // Compared whole and in order, as are the files, so an extra step, a missing unlock or a
  // temporary left behind fails the case.
  std::vector<std::string> steps;
  Files after;
  std::vector<std::string> notes;
};

TEST(Save, EachStepsFaultIsTheFailureAndLeavesTheOldFileAndNothingBeside) {
  const std::string inPlace =
      "no temporary file in its folder (Permission denied), so it is written in place, through a journal";
  const Case cases[] = {
      {"nothing wrong",
       [](Faults&) {},
       "",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "sync", "replace", "unlock"},
       {{"H.score", "new"}},
       {}},
      {"the lock free after a while",
       [](Faults& f) { f.busyTries = 3; },
       "",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "sync", "replace", "unlock"},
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
         // A lock that failed ends the save with the reason as its failure. No unlock follows, as
         // nothing was held.
         f.lock = SaveFiles::Lock::failed;
         f.lockReason = "another tab held its turn to save for 40 ms";
       },
       "another tab held its turn to save for 40 ms",
       {"resolve", "lock H.score"},
       {{"H.score", "old"}},
       {}},
      {"no lock on this file system",
       [](Faults& f) {
         // Unlike failed, none lets the save go on: the reason moves into a note and the failure
         // stays empty.
         f.lock = SaveFiles::Lock::none;
         f.lockReason = "Operation not supported";
       },
       "",
       {"resolve", "lock H.score", "look", "create unlocked", "write ne", "write w", "sync", "replace"},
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
       {"resolve", "lock sync/scores", "look", "create", "write ne", "write w", "sync", "replace", "unlock"},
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
         // Here the failure is the reason Look gave; for a folder or another kind of file the save
         // has a text of its own.
         f.found = Found::unreachable;
         f.lookReason = "Too many levels of symbolic links";
       },
       "Too many levels of symbolic links",
       {"resolve", "lock H.score", "look", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the temporary not creatable",
       [](Faults& f) {
         // Failed stops the save at once. Writing in place is tried after noRoom and not after
         // this.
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
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "sync", "replace", "remove", "unlock"},
       {{"H.score", "old"}},
       {}},
      {"the temporary not synced",
       [](Faults& f) { f.syncFailure = "Input/output error"; },
       "Input/output error",
       {"resolve", "lock H.score", "look", "create", "write ne", "write w", "sync", "remove", "unlock"},
       {{"H.score", "old"}},
       {}},
      // The new content past the old, its mark, and only then over the old.
      {"no room for a temporary",
       [](Faults& f) {
         // The old content takes bytes 0 to 2, so the journal puts "new" at 3 to 5 and its mark at
         // 6. The sync before the mark keeps a mark from reaching the disk ahead of the content it
         // vouches for, and the one after it comes before the first old byte is overwritten. The
         // journal is cut off once the copy at the start is synced.
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
       },
       "",
       {"resolve", "lock H.score", "look", "create", "open in place", "write at 3: ne", "write at 5: w", "sync",
        "write at 6 a mark", "sync", "write at 0: new", "sync", "cut at 3", "sync", "unlock"},
       {{"H.score", "new"}},
       {inPlace}},
      {"no room, and the file not writable",
       [](Faults& f) {
         // With no way left, the failure is the reason there was no temporary, and no note is
         // given, as nothing was written in place.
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
         // Space runs out while the journal is being written, when the old bytes are still
         // untouched, so cutting at the old size of 3 brings the file back exactly.
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
         f.roomInPlace = 4;
       },
       "No space left on device",
       {"resolve", "lock H.score", "look", "create", "open in place", "write at 3: ne", "cut at 3", "unlock"},
       {{"H.score", "old"}},
       {inPlace}},
      {"the journal not synced",
       [](Faults& f) {
         // The sync that fails is the one before the mark. With no mark written, cutting at 3 is
         // enough to undo the save.
         f.made = SaveFiles::Made::noRoom;
         f.createReason = "Permission denied";
         f.syncFailure = "Input/output error";
       },
       "Input/output error",
       {"resolve", "lock H.score", "look", "create", "open in place", "write at 3: ne", "write at 5: w", "sync",
        "cut at 3", "unlock"},
       {{"H.score", "old"}},
       {inPlace}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Disk disk{{{"H.score", "old"}}, {}, {}};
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
  Disk disk{{{"H.score", "old"}}, {}, {}};
  Faults faults;
  faults.busyTries = -1;
  const Saved held = SaveNew(disk, faults);
  // The fake answers busy at once and ignores the time it is given, so the time measured is the
  // save's own waiting. The two seconds above it leave room for a slow machine.
  EXPECT_GE(held.took, wait);
  EXPECT_LT(held.took, wait + std::chrono::seconds(2));
  // A lock free at once costs no wait.
  const Saved free = SaveNew(disk, Faults{});
  EXPECT_EQ(free.failure, "");
  EXPECT_LT(free.took, wait);
}

TEST(Save, WithoutACommitTheTemporaryGoesAndTheLockIsLet) {
  Disk disk{{{"H.score", "old"}}, {}, {}};
  {
    // A null note callback is accepted. The inner block is there to destroy the save without a
    // Commit, which is what must clean up.
    auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, Faults{}), "H.score", wait, nullptr);
    save->Append("half");
  }
  // The temporary goes while the lock is still held, and neither sync nor replace is among the
  // steps, so the half content never comes near the old file.
  EXPECT_EQ(disk.steps,
            (std::vector<std::string>{"resolve", "lock H.score", "look", "create", "write half", "remove", "unlock"}));
  EXPECT_EQ(disk.files, (Files{{"H.score", "old"}}));
}

// Nothing appended is an empty file, still made the same atomic way.
TEST(Save, NothingAppendedSavesAnEmptyFile) {
  Disk disk{{{"H.score", "old"}}, {}, {}};
  auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, Faults{}), "H.score", wait, nullptr);
  EXPECT_EQ(save->Commit(), "");
  EXPECT_EQ(disk.files, (Files{{"H.score", ""}}));
  // No write step: the temporary is created empty and is synced and put in place as it is.
  EXPECT_EQ(disk.steps,
            (std::vector<std::string>{"resolve", "lock H.score", "look", "create", "sync", "replace", "unlock"}));
}

// What a load makes of the file: its journal where it ends in a mark, else
// its content from the start.
std::string AsRead(const std::string& file) {
  // The min keeps the start at 0 for a file shorter than a mark, where the subtraction would
  // otherwise wrap and substr would throw.
  const auto tail = std::string_view(file).substr(file.size() - std::min(file.size(), kit::journalMarkBytes));
  // The full size goes along because the tail alone doesn't tell where in the file it lies, and
  // the journal's start is counted from the beginning of the file.
  if (const auto journal = kit::FindJournal(tail, static_cast<long long>(file.size())))
    return file.substr(static_cast<std::size_t>(journal->start), static_cast<std::size_t>(journal->size));
  return file;
}

// The mark an earlier save in place left when it was killed.
std::string Journaled(const std::string& head, const std::string& content) {
  Disk disk{{{"H.score", head}}, {}, {}};
  Faults faults;
  // Without room for a temporary the save has to go through the journal. It has a note to give
  // then, which the null callback drops.
  faults.made = SaveFiles::Made::noRoom;
  auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, faults), "H.score", wait, nullptr);
  save->Append(content);
  // The save is run to its end, and the killed state is then picked from its moments. For
  // "HEAD-GONE" and "mid" that is the first one of 9 + 3 bytes and the mark that reads back as
  // "mid", reached with the mark's last byte.
  EXPECT_EQ(save->Commit(), "");
  // The moment after the mark: the head still the old one.
  for (const std::string& moment : disk.moments)
    if (moment.size() == head.size() + content.size() + kit::journalMarkBytes && AsRead(moment) == content)
      return moment;
  ADD_FAILURE() << "no moment with the whole journal";
  return {};
}

// A kill at any byte of a save in place leaves the old content (bytes after
// it are ignored by a load, which reads ten records) or the new one; never
// a mix. And the file ends as the new content, byte for byte.
TEST(Save, InPlaceEveryMomentReadsAsTheOldContentOrTheNew) {
  struct Case {
    const char* what;
    std::string before;  // the file
    std::string old;     // what a load made of it
    std::string content;
  };
  // Its head is stale and its real content, "mid", is in the journal alone, so a save that kept
  // just the head safe would lose it.
  const std::string earlier = Journaled("HEAD-GONE", "mid");
  const Case cases[] = {
      {"shorter", "an old table", "an old table", "new"},
      {"as long", "old", "old", "new"},
      {"longer: the journal moves past the head", "old", "old", "a much longer table"},
      {"from nothing", "", "", "new"},
      {"nothing appended", "old", "old", ""},
      {"after a save killed with its journal whole", earlier, "mid", "a new longer table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes sure the case starts from what it claims, or the check of each moment below would
    // compare with the wrong old content.
    ASSERT_EQ(AsRead(c.before), c.old);
    Disk disk{{{"H.score", c.before}}, {}, {}};
    Faults faults;
    faults.made = SaveFiles::Made::noRoom;
    auto save = kit::BeginReplacement(std::make_unique<FakeSaveFiles>(disk, faults), "H.score", wait, nullptr);
    // In pieces, as a stream hands them on.
    for (std::size_t at = 0; at < c.content.size(); at += 2) save->Append(c.content.substr(at, 2));
    EXPECT_EQ(save->Commit(), "");
    EXPECT_EQ(disk.files, (Files{{"H.score", c.content}}));
    // Without a moment the loop below would pass having checked nothing.
    ASSERT_FALSE(disk.moments.empty());
    for (std::size_t i = 0; i < disk.moments.size(); ++i) {
      const std::string& moment = disk.moments[i];
      const std::string read = AsRead(moment);
      // Where a journal was found, its content has to be the old one exactly. Where none was, the
      // raw file counts as old if it begins with the old content, so "oldne" passes for "old".
      // With an empty old content, any file without a journal passes.
      const bool old = read != moment ? read == c.old : moment.compare(0, c.old.size(), c.old) == 0;
      // PrintToString escapes the mark's unprintable bytes, so a failing moment can be read in the
      // output.
      EXPECT_TRUE(old || read == c.content) << "moment " << i << ": " << testing::PrintToString(moment);
    }
  }
}

}  // namespace
