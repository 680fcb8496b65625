// The atomic save, the same on every platform, over the steps each platform
// gives (kit::SaveFiles in kit/platform.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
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
  // regular file there is never replaced. In a folder that cannot be
  // written, a writable target is written in place, not atomically. "" on
  // success, else the reason; the target is then as it was.
  virtual std::string Commit() = 0;
};

using SaveNote = std::function<void(const std::string&)>;

// lockWait bounds the wait for another save's lock (then Commit fails);
// note hears what is worth telling but no failure.
std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const SaveNote& note);
// The same over steps of the caller's.
std::unique_ptr<FileReplacement> BeginReplacement(std::unique_ptr<SaveFiles> files, const std::filesystem::path& path,
                                                  std::chrono::milliseconds lockWait, const SaveNote& note);

}  // namespace kit
