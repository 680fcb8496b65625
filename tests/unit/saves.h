// For tests of the save through the kit, on every platform.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "fake/fake_kit.h"
#include "kit/text.h"

namespace fake {

// The names in a folder, to see that a save leaves nothing beside its file.
inline std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Saves content to H.score through the kit; the status, 0 when it did not end.
inline int Save(FakeKit& kit, const std::string& content = "new") {
  try {
    auto out = kit.CreateForWrite(u"H.score");
    out->WriteString(kit::FromUtf8(content));
    out->Close();
  } catch (const ProgramEnded& end) {
    return end.status;
  }
  return 0;
}

}  // namespace fake
