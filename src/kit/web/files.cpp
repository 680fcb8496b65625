// Files in the page's memory; the folder the game saves in is kept in the
// browser's IndexedDB (storage.js mounts and fills it before main). One tab
// is one process: a save has no other save to wait for.
#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/platform.h"

namespace kit {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// IndexedDB keeps nothing until the mount is synced; the page may also be
// gone before that finishes, so the bytes go to localStorage at once too.
// The program runs on from a zero timer, not from the promise, for the
// reason display_wait.cpp gives; an import named in ASYNCIFY_IMPORTS.
EM_JS(int, KeepSaved, (const char* path, const char* bytes, int size), {
  return Asyncify.handleSleep(function(wakeUp) {
    function later(result) { setTimeout(wakeUp, 0, result); }
    Module["sevenDownKeep"](UTF8ToString(path), HEAPU8.slice(bytes, bytes + size)).then(later);
  });
});

class WebReplacement final : public FileReplacement {
 public:
  explicit WebReplacement(std::filesystem::path path) : path_(std::move(path)) {}

  std::string Commit(const std::string& bytes) override {
    struct stat old {};
    if (stat(path_.c_str(), &old) == 0) {
      if (S_ISDIR(old.st_mode)) return SystemReason(EISDIR);
      if (!S_ISREG(old.st_mode)) return notRegularFile;
    }
    const std::filesystem::path temporary = path_.string() + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) return SystemReason(errno ? errno : EIO);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) {
        std::remove(temporary.c_str());
        return SystemReason(EIO);
      }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
      const int error = errno;
      std::remove(temporary.c_str());
      return SystemReason(error);
    }
    const std::string absolute = std::filesystem::absolute(path_).string();
    if (KeepSaved(absolute.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0) return SystemReason(EIO);
    return {};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

ExistingFile OpenExistingFile(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    const int error = errno;
    return {nullptr, 0, error == ENOENT || error == ENOTDIR, SystemReason(error)};
  }
  if (S_ISDIR(info.st_mode)) return {nullptr, 0, false, SystemReason(EISDIR)};
  if (!S_ISREG(info.st_mode)) return {nullptr, 0, true, notRegularFile};
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (!file) file = std::fopen(path.c_str(), "rb");
  if (!file) return {nullptr, 0, false, SystemReason(errno)};
  return {file, static_cast<long long>(info.st_size), false, {}};
}

std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds,
                                                  const std::function<void(const std::string&)>&) {
  return std::make_unique<WebReplacement>(path);
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path) {
  // No font the game could use is larger.
  constexpr long long largest = 64ll << 20;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largest) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<FontBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (static_cast<long long>(bytes->size()) != info.st_size) return nullptr;
  return bytes;
}

}  // namespace kit
