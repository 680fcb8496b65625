// Files in the page's memory; the folder the game saves in is kept in the
// browser's IndexedDB (bridge.js fills it before main). Each tab is a
// process of its own: a save waits for the turn of the site's tabs, as the
// desktop's waits for its folder's lock.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "kit/platform.h"
#include "kit/platforms/web/asked_save.h"
#include "kit/platforms/web/bridge.h"

namespace kit {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// No lock to fall back from and no folder without room: the page's files
// are in memory.
class WebSaveFiles final : public SaveFiles {
 public:
  WebSaveFiles() = default;
  ~WebSaveFiles() override { Unlock(); }
  WebSaveFiles(const WebSaveFiles&) = delete;
  WebSaveFiles& operator=(const WebSaveFiles&) = delete;

  std::string Resolve(const std::filesystem::path& path, std::filesystem::path& target) override {
    target = path;
    return {};
  }

  Lock TryLock(const std::filesystem::path& target, std::chrono::milliseconds wait, std::string& reason) override {
    const auto waitMs = static_cast<int>(std::min<long long>(wait.count(), INT32_MAX));
    absolute_ = std::filesystem::absolute(target).string();
    if (SevenDownBeginSave(absolute_.c_str(), waitMs, web::TakeAskedSave() ? 1 : 0) == 0) return Lock::held;
    reason = "another tab held its turn to save for " + std::to_string(waitMs) + " ms";
    return Lock::failed;
  }

  // Also after a turn that never came: the page's side ends nothing then.
  void Unlock() override {
    if (std::exchange(ended_, true)) return;
    SevenDownEndSave();
  }

  Found Look(const std::filesystem::path& target, std::string&) override {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0) return Found::nothing;
    if (S_ISDIR(old.st_mode)) return Found::folder;
    return S_ISREG(old.st_mode) ? Found::file : Found::other;
  }

  Made CreateTemporary(const std::filesystem::path& target, bool, std::string& reason) override {
    temporary_ = target.string() + ".new";
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (out_) return Made::made;
    temporary_.clear();
    reason = SystemReason(errno ? errno : EIO);
    return Made::failed;
  }

  // The page's copy takes the content whole, so it is kept whole here too.
  std::string Write(std::string_view bytes) override {
    bytes_.append(bytes);
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return {};
  }

  std::string Replace(const std::filesystem::path& target) override {
    out_.close();
    if (!out_) return SystemReason(EIO);
    if (std::rename(temporary_.c_str(), target.c_str()) != 0) return SystemReason(errno);
    temporary_.clear();
    const int kept = SevenDownKeepSaved(absolute_.c_str(), bytes_.data(), static_cast<int>(bytes_.size()));
    if (kept == 2) web::NoteSaveStoodIn();
    if (kept == 1) return SystemReason(EIO);
    return {};
  }

  void RemoveTemporary() override {
    if (out_.is_open()) out_.close();
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
  }

  // The page's copy goes whole, with Replace.
  std::string Sync() override { return {}; }

  bool OpenInPlace(const std::filesystem::path&) override { return false; }

 private:
  std::string absolute_;  // the name the page keeps its copy under
  bool ended_ = false;
  std::string temporary_;
  std::ofstream out_;
  std::string bytes_;
};

}  // namespace

Found LookAt(const std::filesystem::path& path) { return LookAtByStatus(path); }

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

// The tab's file in memory then as another tab may have saved it meanwhile,
// and the page may be gone before IndexedDB has the bytes (bridge.js).
std::unique_ptr<SaveFiles> NewSaveFiles() { return std::make_unique<WebSaveFiles>(); }

// The page's folder is the browser's storage: always there to write, and
// nothing else to keep scores in.
bool SaveCanWrite(const std::filesystem::path&, std::string&) { return true; }

void FileUnreadable(const std::filesystem::path& path) {
  SevenDownReadFailed(std::filesystem::absolute(path).string().c_str());
}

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
