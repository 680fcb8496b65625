// Template: the system's font (kit/platform.h). None: the kit draws with
// its built-in font.
//
// A real one asks the system for its best font for a family name and says
// which family it gave (and, for a font of its own that no name tells, which
// family it stands in for).
#include "kit/platform.h"

namespace kit {

std::optional<FontMatch> SystemFontMatch(const std::string&) { return std::nullopt; }

}  // namespace kit
