// Byte streams on files, as Kit::OpenForReadWrite and Kit::CreateForWrite
// hand them out.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "kit/kit.h"

namespace kit {

// `name` is the file as the game named it; every error of the stream says it
// with the reason: `Error reading from stream ("H.score": end of file)`.

// An existing file, read and write from its start; read-only when writing is
// not allowed. nullptr, with the reason in why, when there is none or it is
// no regular file (such a file is never opened: a FIFO cannot block). One
// that is there but cannot be opened, a directory among them, gives a stream
// whose reads are the read error with the system's reason.
std::unique_ptr<Stream> OpenFileStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                       std::string& why);

struct SaveSettings {
  // How long a save waits for another save of the same folder; after that
  // it is the write error.
  std::chrono::milliseconds lockWait{10000};
  // Where a save tells what is not an error but worth knowing.
  std::function<void(const std::string&)> note;
};

// Collects what is written and puts it in place on Close, as
// BeginReplacement (kit/save.h) does: atomically, links followed, under a
// lock on the folder that makes saves by several processes come one after
// the other. Any failure leaves the target as it was and raises the kit's
// write error.
std::unique_ptr<Stream> CreateReplacingStream(Kit& kit, const std::filesystem::path& path, const std::string& name,
                                              const SaveSettings& settings);

}  // namespace kit
