// Files in the page's memory; the folder the game saves in is kept in the
// browser's IndexedDB (storage.js fills it before main). Each tab is a
// process of its own: a save waits for the turn of the site's tabs, as the
// desktop's waits for its folder's lock.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/platform.h"

namespace kit {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// The save's turn among the site's tabs, with the file in memory then as
// another tab may have saved it meanwhile: 0, or 1 when waitMs ran out.
// The program runs on from the event or timer that answers (storage.js),
// never from a promise, for the reason frame_wait.cpp gives; at once where
// the answer is there at once (the page going away). Imports named in
// web.cmake's ASYNCIFY_IMPORTS.
EM_JS(int, BeginSave, (const char* path, int waitMs), {
  return Asyncify.handleSleep(function(wakeUp) { Module["sevenDownBeginSave"](UTF8ToString(path), waitMs, wakeUp); });
});
EM_JS(void, EndSave, (), { Module["sevenDownEndSave"](); });

// The page may be gone before IndexedDB has the bytes, so they go to
// localStorage at once too.
EM_JS(int, KeepSaved, (const char* path, const char* bytes, int size), {
  return Asyncify.handleSleep(
      function(wakeUp) { Module["sevenDownKeep"](UTF8ToString(path), HEAPU8.slice(bytes, bytes + size), wakeUp); });
});

class WebReplacement final : public FileReplacement {
 public:
  WebReplacement(std::filesystem::path path, std::chrono::milliseconds lockWait) : path_(std::move(path)) {
    const auto wait = static_cast<int>(std::min<long long>(lockWait.count(), INT32_MAX));
    if (BeginSave(std::filesystem::absolute(path_).c_str(), wait) != 0)
      failure_ = "another tab held its turn to save for " + std::to_string(wait) + " ms";
  }
  ~WebReplacement() override { EndSave(); }
  WebReplacement(const WebReplacement&) = delete;
  WebReplacement& operator=(const WebReplacement&) = delete;

  // The page's copy takes the content whole, so it is kept whole here.
  void Append(std::string_view bytes) override { bytes_.append(bytes); }

  std::string Commit() override {
    if (!failure_.empty()) return failure_;
    const std::string& bytes = bytes_;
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
  std::string failure_;
  std::string bytes_;
};

}  // namespace

Found LookAt(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? Found::nothing : Found::unreachable;
  if (S_ISREG(info.st_mode)) return Found::file;
  return S_ISDIR(info.st_mode) ? Found::folder : Found::other;
}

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

std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                                  const std::function<void(const std::string&)>&) {
  return std::make_unique<WebReplacement>(path, lockWait);
}

// The page's folder is the browser's storage: always there to write, and
// nothing else to keep scores in.
bool SaveCanWrite(const std::filesystem::path&, std::string&) { return true; }

std::optional<std::filesystem::path> PlayerDataFolder(std::string& why) {
  why = "none in a browser";
  return std::nullopt;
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
