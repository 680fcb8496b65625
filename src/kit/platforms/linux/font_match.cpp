// The system's font through fontconfig.
#include <fontconfig/fontconfig.h>

#include "kit/platform.h"

namespace kit {

// Asks fontconfig for the font nearest to a pattern that names just the family, and gives nullopt
// when the configuration, a match, or the match's file or family name is missing.
std::optional<FontMatch> SystemFontMatch(const std::string& family) {
  // A configuration of our own, so nothing of fontconfig stays behind.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<FontMatch> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults for
  // what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch) {
      // Both strings belong to font, so they are copied here, before it is destroyed; standsInFor
      // stays empty.
      found = FontMatch{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(name)};
    }
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

}  // namespace kit
