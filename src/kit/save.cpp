#include "kit/save.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "kit/kit.h"

namespace kit {

// A platform whose OpenInPlace never says yes is never asked these.
namespace {
constexpr const char* noInPlace = "no file is written in place here";
}  // namespace
std::string SaveFiles::SizeInPlace(long long&) { return noInPlace; }
std::string SaveFiles::ReadAt(long long, std::size_t, std::string&) { return noInPlace; }
std::string SaveFiles::WriteAt(long long, std::string_view) { return noInPlace; }
std::string SaveFiles::CutAt(long long) { return noInPlace; }

namespace {

// The mark: the journal's start and size, a check of both, and a word no
// table ends with by chance; numbers little-endian, as in the table.
constexpr std::string_view journalWord = "7Down:journal\r\n\x1a";
static_assert(journalWord.size() + 24 == journalMarkBytes);

std::uint64_t CheckOf(std::uint64_t start, std::uint64_t size) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const std::uint64_t value : {start, size})
    for (int shift = 0; shift < 64; shift += 8) hash = (hash ^ ((value >> shift) & 0xFF)) * 1099511628211ull;
  return hash;
}

void Append64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint64_t Read64(std::string_view bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

std::string MarkOf(const InPlaceJournal& journal) {
  std::string mark;
  const auto start = static_cast<std::uint64_t>(journal.start), size = static_cast<std::uint64_t>(journal.size);
  Append64(mark, start);
  Append64(mark, size);
  Append64(mark, CheckOf(start, size));
  mark += journalWord;
  return mark;
}

// What moves from one place in the file to another goes in pieces of this.
constexpr std::size_t copyPiece = 64 * 1024;

class Replacement final : public FileReplacement {
 public:
  Replacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path, std::chrono::milliseconds lockWait,
              SaveNote note)
      : files_(std::move(files)), note_(std::move(note)) {
    failure_ = files_->Resolve(path, target_);
    if (failure_.empty()) Lock(lockWait);
  }

  ~Replacement() override {
    DropJournal();
    files_->RemoveTemporary();
    files_->Unlock();
  }

  void Append(std::string_view bytes) override {
    if (bytes.empty() || !failure_.empty()) return;
    if (!started_) Start();
    if (!failure_.empty()) return;
    if (!inPlace_) {
      failure_ = files_->Write(bytes);
      return;
    }
    failure_ = files_->WriteAt(journal_.start + journal_.size, bytes);
    journal_.size += static_cast<long long>(bytes.size());
  }

  std::string Commit() override {
    if (failure_.empty() && !started_) Start();
    if (failure_.empty()) failure_ = inPlace_ ? CommitInPlace() : CommitTemporary();
    if (!failure_.empty()) {
      DropJournal();
      files_->RemoveTemporary();
    }
    files_->Unlock();
    return failure_;
  }

 private:
  // Bounded: a save holds the lock for milliseconds, so one held for long
  // belongs to a process that is stopped or hung, and waiting on would hang
  // this one too.
  void Lock(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      std::string reason;
      switch (files_->TryLock(target_, wait, reason)) {
        case SaveFiles::Lock::held: locked_ = true; return;
        case SaveFiles::Lock::none:
          if (note_) note_("saving without a lock (" + reason + ")");
          return;
        case SaveFiles::Lock::failed: failure_ = reason; return;
        case SaveFiles::Lock::busy: break;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        failure_ = "another save held its lock for " + std::to_string(wait.count()) + " ms";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // The temporary file the content goes to; or, where the folder has no
  // room for one, the target itself, the content going past its end.
  void Start() {
    started_ = true;
    std::string reason;
    switch (files_->Look(target_, reason)) {
      case Found::folder: failure_ = std::strerror(EISDIR); return;
      case Found::other: failure_ = notRegularFile; return;
      case Found::unreachable: failure_ = reason; return;
      case Found::nothing:
      case Found::file: break;
    }
    switch (files_->CreateTemporary(target_, locked_, reason)) {
      case SaveFiles::Made::made: return;
      case SaveFiles::Made::noRoom:
        inPlace_ = true;
        StartInPlace(reason);
        return;
      case SaveFiles::Made::failed: failure_ = reason; return;
    }
  }

  // On disk before it takes the name: else a power cut soon after the
  // rename could leave the name on an empty file.
  std::string CommitTemporary() {
    if (std::string failed = files_->Sync(); !failed.empty()) return failed;
    return files_->Replace(target_);
  }

  // Keeping the scores beats keeping the folder as it is: the content goes
  // whole past the target's end, the mark after it, and only then over the
  // old content. A kill at any moment leaves the old content with bytes
  // after it that a load ignores, or a journal with its mark.
  void StartInPlace(const std::string& why) {
    if (!files_->OpenInPlace(target_)) {
      failure_ = why;
      return;
    }
    if (note_) note_("no temporary file in its folder (" + why + "), so it is written in place, through a journal");
    long long size = 0;
    failure_ = files_->SizeInPlace(size);
    // A save killed on its way left its content in a journal: that goes in
    // place first, or this one's would bury its mark.
    if (failure_.empty()) failure_ = FinishEarlier(size);
    journal_ = {size, 0};
    oldSize_ = size;
    trailing_ = failure_.empty();
  }

  std::string FinishEarlier(long long& size) {
    const long long markAt = size - std::min<long long>(size, journalMarkBytes);
    std::string tail;
    if (std::string failed = files_->ReadAt(markAt, static_cast<std::size_t>(size - markAt), tail); !failed.empty())
      return failed;
    const auto earlier = FindJournal(tail, size);
    if (!earlier) return {};
    if (std::string failed = CopyToHead(*earlier); !failed.empty()) return failed;
    size = earlier->size;
    return {};
  }

  std::string CommitInPlace() {
    // The head is written over [0, size): a journal reaching into that
    // range moves past it before it counts.
    if (journal_.start < journal_.size) {
      if (std::string failed = Copy(journal_.start, journal_.start + journal_.size, journal_.size); !failed.empty())
        return failed;
      journal_.start += journal_.size;
    }
    // The journal on disk before the mark that makes it count, and the mark
    // before anything goes over the old content.
    if (std::string failed = files_->Sync(); !failed.empty()) return failed;
    if (std::string failed = files_->WriteAt(journal_.start + journal_.size, MarkOf(journal_)); !failed.empty())
      return failed;
    if (std::string failed = files_->Sync(); !failed.empty()) return failed;
    trailing_ = false;
    return CopyToHead(journal_);
  }

  // The journal over the head, then the file cut to it, each on disk before
  // the next: until the cut a reader goes by the mark.
  std::string CopyToHead(const InPlaceJournal& journal) {
    if (std::string failed = Copy(journal.start, 0, journal.size); !failed.empty()) return failed;
    if (std::string failed = files_->Sync(); !failed.empty()) return failed;
    if (std::string failed = files_->CutAt(journal.size); !failed.empty()) return failed;
    return files_->Sync();
  }

  // Only ever from a later place to an earlier one, or to one past the end
  // of what is read.
  std::string Copy(long long from, long long to, long long size) {
    try {
      std::string piece;
      for (long long done = 0; done < size;) {
        const auto count = static_cast<std::size_t>(std::min<long long>(copyPiece, size - done));
        if (std::string failed = files_->ReadAt(from + done, count, piece); !failed.empty()) return failed;
        if (std::string failed = files_->WriteAt(to + done, piece); !failed.empty()) return failed;
        done += static_cast<long long>(count);
      }
    } catch (const std::bad_alloc&) {
      return outOfMemory;
    }
    return {};
  }

  // A journal without its mark is only bytes after the old content; they go.
  void DropJournal() {
    if (std::exchange(trailing_, false)) files_->CutAt(oldSize_);
  }

  std::unique_ptr<SaveFiles> files_;
  SaveNote note_;
  std::filesystem::path target_;  // the file itself, links followed
  bool locked_ = false;
  bool started_ = false;
  // No temporary file could be made: the target is written in place, its
  // old content oldSize_ long, the new one going to journal_ past it.
  bool inPlace_ = false;
  long long oldSize_ = 0;
  InPlaceJournal journal_;
  bool trailing_ = false;  // journal bytes after the old content, no mark yet
  std::string failure_;    // found on the way, returned by Commit
};

}  // namespace

std::optional<InPlaceJournal> FindJournal(std::string_view tail, long long fileSize) {
  if (tail.size() < journalMarkBytes) return std::nullopt;
  const std::string_view mark = tail.substr(tail.size() - journalMarkBytes);
  if (mark.substr(24) != journalWord) return std::nullopt;
  const std::uint64_t start = Read64(mark), size = Read64(mark.substr(8));
  if (Read64(mark.substr(16)) != CheckOf(start, size)) return std::nullopt;
  // Never over the head it is copied to, and the mark right after it.
  constexpr std::uint64_t largest = std::uint64_t{1} << 62;
  if (start >= largest || size > start || start + size + journalMarkBytes != static_cast<std::uint64_t>(fileSize))
    return std::nullopt;
  return InPlaceJournal{static_cast<long long>(start), static_cast<long long>(size)};
}

std::unique_ptr<FileReplacement> BeginReplacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path,
                                                  std::chrono::milliseconds lockWait, const SaveNote& note) {
  return std::make_unique<Replacement>(std::move(files), path, lockWait, note);
}

std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const SaveNote& note) {
  return BeginReplacement(NewSaveFiles(), path, lockWait, note);
}

}  // namespace kit
