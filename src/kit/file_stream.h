// Byte streams on files, as Kit::OpenForReadWrite and Kit::CreateForWrite
// hand them out.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kit/kit.h"

namespace kit {

// An existing file, read and write from its start; read-only when writing is
// not allowed. nullptr, with the reason in why, when it cannot be opened.
std::unique_ptr<Stream> OpenFileStream(Kit& kit, const std::filesystem::path& path, std::string& why);

// Collects what is written and puts it in place on Close: a temporary file
// beside the target, synced, then renamed over it. The target is at every
// moment either its old content or the whole new one; a failure leaves it
// untouched and raises the kit's write error.
std::unique_ptr<Stream> CreateReplacingStream(Kit& kit, const std::filesystem::path& path);

}  // namespace kit
