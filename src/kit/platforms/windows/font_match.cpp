// Windows has no font matcher to ask: the font's own path under %windir%
// finds Arial there.
#include "kit/platform.h"

namespace kit {

std::optional<FontMatch> SystemFontMatch(const std::string& /*family*/) { return std::nullopt; }

}  // namespace kit
