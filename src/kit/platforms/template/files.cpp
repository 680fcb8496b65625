// Template: files, the save, the player's folder, a font's bytes
// (kit/platform.h). A platform with no files: nothing is found, nothing can
// be saved, and the game keeps its ten default rows for the run.
//
// A real one finds what is at a path with links followed, opens a regular
// file at its start, gives the steps of a save (kit/save.cpp puts them in
// order: the target at every moment its old content or all of the new,
// saves of several processes one after the other), tells where the
// player's own folder is, and reads a font file whole.
#include "kit/platform.h"

namespace kit {
namespace {

constexpr const char* noFiles = "this platform keeps no files";

// Every save ends at its first step: there is nowhere to put a file.
class NoSaveFiles final : public SaveFiles {
 public:
  std::string Resolve(const std::filesystem::path&, std::filesystem::path&) override { return noFiles; }
  Lock TryLock(const std::filesystem::path&, std::chrono::milliseconds, std::string& reason) override {
    reason = noFiles;
    return Lock::failed;
  }
  void Unlock() override {}
  Found Look(const std::filesystem::path&, std::string&) override { return Found::nothing; }
  Made CreateTemporary(const std::filesystem::path&, bool, std::string& reason) override {
    reason = noFiles;
    return Made::failed;
  }
  std::string Write(std::string_view) override { return noFiles; }
  std::string Sync() override { return noFiles; }
  std::string Replace(const std::filesystem::path&) override { return noFiles; }
  void RemoveTemporary() override {}
  // A real one that says yes here gives SizeInPlace, ReadAt, WriteAt and
  // CutAt too.
  bool OpenInPlace(const std::filesystem::path&) override { return false; }
};

}  // namespace

Found LookAt(const std::filesystem::path&) { return Found::nothing; }

ExistingFile OpenExistingFile(const std::filesystem::path&) {
  ExistingFile none;
  none.absent = true;
  return none;
}

std::unique_ptr<SaveFiles> NewSaveFiles() { return std::make_unique<NoSaveFiles>(); }

bool SaveCanWrite(const std::filesystem::path&, std::string& why) {
  why = noFiles;
  return false;
}

std::optional<std::filesystem::path> PlayerDataFolder(std::string& why) {
  why = noFiles;
  return std::nullopt;
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string&) { return nullptr; }

// Nothing to offer: a real one tells its page or shell, or does nothing.
void FileUnreadable(const std::filesystem::path&) {}

}  // namespace kit
