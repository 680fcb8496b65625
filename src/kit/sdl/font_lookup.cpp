#include "kit/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace kit::sdl {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Families drawn to the same advances as the family they stand in for.
constexpr std::array<std::array<std::string_view, 3>, 3> metricTwins = {{
    {"Arial", "Liberation Sans", "Arimo"},
    {"Times New Roman", "Liberation Serif", "Tinos"},
    {"Courier New", "Liberation Mono", "Cousine"},
}};

bool StandsInFor(const std::string& matched, const std::string& wanted) {
  if (SameName(matched, wanted)) return true;
  for (const auto& twins : metricTwins) {
    if (!SameName(twins[0], wanted)) continue;
    return std::any_of(twins.begin(), twins.end(), [&](std::string_view twin) { return SameName(twin, matched); });
  }
  return false;
}

// "Arial" for "C:\Windows\fonts\Arial.ttf" and for "/usr/fonts/Arial.ttf".
std::string FamilyOfFile(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

bool IsReadableFont(const std::string& path) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  const bool opened = FT_New_Face(library, path.c_str(), 0, &face) == 0;
  if (opened) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return opened;
}

std::optional<FontMatch> FontconfigMatch(const std::string& family) {
  // A configuration of our own, so nothing of fontconfig stays behind.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<FontMatch> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch) {
      found = FontMatch{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(name)};
    }
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

}  // namespace

std::string FindFontFile(const std::string& requested, const FontLookup& lookup) {
  if (lookup.isReadableFont(requested)) return requested;
  std::string slashed = requested;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  if (slashed != requested && lookup.isReadableFont(slashed)) return slashed;
  const std::string family = FamilyOfFile(slashed);
  if (family.empty()) return {};
  const auto match = lookup.bestMatch(family);
  if (!match || !StandsInFor(match->family, family)) return {};
  return match->file;
}

std::string FindFontFile(const std::string& requested) {
  return FindFontFile(requested, FontLookup{IsReadableFont, FontconfigMatch});
}

}  // namespace kit::sdl
