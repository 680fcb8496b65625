// Template: files, the save, the player's folder, a font's bytes
// (kit/platform.h). A platform with no files: nothing is found, nothing can
// be saved, and the game keeps its ten default rows for the run.
//
// A real one finds what is at a path with links followed, opens a regular
// file at its start, saves by putting a whole new file in place (the target
// at every moment its old content or all of the new, saves of several
// processes one after the other), tells where the player's own folder is,
// and reads a font file whole.
#include "kit/platform.h"

namespace kit {
namespace {

constexpr const char* noFiles = "this platform keeps no files";

class NoReplacement final : public FileReplacement {
 public:
  void Append(std::string_view) override {}
  std::string Commit() override { return noFiles; }
};

}  // namespace

Found LookAt(const std::filesystem::path&) { return Found::nothing; }

ExistingFile OpenExistingFile(const std::filesystem::path&) {
  ExistingFile none;
  none.absent = true;
  return none;
}

std::unique_ptr<FileReplacement> BeginReplacement(const std::filesystem::path&, std::chrono::milliseconds,
                                                  const std::function<void(const std::string&)>&) {
  return std::make_unique<NoReplacement>();
}

bool SaveCanWrite(const std::filesystem::path&, std::string& why) {
  why = noFiles;
  return false;
}

std::optional<std::filesystem::path> PlayerDataFolder(std::string& why) {
  why = noFiles;
  return std::nullopt;
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string&) { return nullptr; }

}  // namespace kit
