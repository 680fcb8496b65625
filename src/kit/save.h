// The atomic save, the same on every platform, over the steps each platform
// gives (kit::SaveFiles in kit/platform.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/platform.h"

namespace kit {

// A save from the moment its target is found to the moment it is in place.
// The target is the path as the kernel follows a link (to a regular file,
// or to a name not there yet); its folder stays locked, so that saves by
// several processes come one after the other, until the replacement goes.
class FileReplacement {
 public:
  // Without a Commit the target stays as it was and nothing is left beside
  // it.
  virtual ~FileReplacement() = default;
  // Adds to the new content, as it comes: a long one is never held whole
  // where the platform can write it out on the way. A failure is kept for
  // Commit to give.
  virtual void Append(std::string_view bytes) = 0;
  // Puts the content in place: the target is at every moment its old content
  // or all of the new, and keeps its read and write bits. Anything but a
  // regular file there is never replaced. Where the folder takes no
  // temporary file, a writable target is written in place, through a
  // journal at its end (InPlaceJournal). "" on success, else the reason; the
  // target then reads as it did, or, where the failure came once the
  // journal was whole, as the new content.
  virtual std::string Commit() = 0;
};

// While a save in place goes over the old content, the new content stands
// whole after it, with a mark of journalMarkBytes at the file's very end
// saying where: a save killed then leaves a file whose content is that
// journal. A file without the mark is its content from the start, as ever.
inline constexpr std::size_t journalMarkBytes = 40;
struct InPlaceJournal {
  long long start = 0;
  long long size = 0;
};
// The journal of a file of fileSize bytes whose last journalMarkBytes (or
// fewer, for a shorter file) are tail.
std::optional<InPlaceJournal> FindJournal(std::string_view tail, long long fileSize);

using SaveNote = std::function<void(const std::string&)>;

// lockWait bounds the wait for another save's lock (then Commit fails);
// note hears what is worth telling but no failure.
std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const SaveNote& note);
// The same over steps of the caller's.
std::unique_ptr<FileReplacement> BeginReplacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path,
                                                  std::chrono::milliseconds lockWait, const SaveNote& note);

}  // namespace kit
