#include "kit/save.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "kit/kit.h"

namespace kit {
namespace {

class Replacement final : public FileReplacement {
 public:
  Replacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path, std::chrono::milliseconds lockWait,
              SaveNote note)
      : files_(std::move(files)), note_(std::move(note)) {
    failure_ = files_->Resolve(path, target_);
    if (failure_.empty()) Lock(lockWait);
  }

  ~Replacement() override {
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
    try {
      whole_.append(bytes);
    } catch (const std::bad_alloc&) {
      failure_ = outOfMemory;
    }
  }

  std::string Commit() override {
    if (failure_.empty() && !started_) Start();
    if (failure_.empty()) failure_ = inPlace_ ? WriteInPlace() : files_->Replace(target_);
    if (!failure_.empty()) files_->RemoveTemporary();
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
  // room for one, the content kept to write in place.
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
        inPlaceWhy_ = reason;
        return;
      case SaveFiles::Made::failed: failure_ = reason; return;
    }
  }

  // Keeping the scores beats keeping the save atomic. The new content goes
  // over the old one before the rest is cut off, so a crash in between
  // leaves ten whole records with old bytes after them, which a load
  // ignores.
  std::string WriteInPlace() {
    if (!files_->OpenInPlace(target_)) return inPlaceWhy_;
    if (note_)
      note_("no temporary file in its folder (" + inPlaceWhy_ + "), so it is written in place, not atomically");
    return files_->WriteInPlace(whole_);
  }

  std::unique_ptr<SaveFiles> files_;
  SaveNote note_;
  std::filesystem::path target_;  // the file itself, links followed
  bool locked_ = false;
  bool started_ = false;
  // No temporary file could be made: the content, kept whole to write over
  // the target, and why.
  bool inPlace_ = false;
  std::string inPlaceWhy_;
  std::string whole_;
  std::string failure_;  // found on the way, returned by Commit
};

}  // namespace

std::unique_ptr<FileReplacement> BeginReplacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path,
                                                  std::chrono::milliseconds lockWait, const SaveNote& note) {
  return std::make_unique<Replacement>(std::move(files), path, lockWait, note);
}

std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const SaveNote& note) {
  return BeginReplacement(NewSaveFiles(), path, lockWait, note);
}

}  // namespace kit
