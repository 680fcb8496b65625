#include "kit/sdl/font_lookup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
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

bool StandsInFor(const FontMatch& matched, const std::string& wanted) {
  if (SameName(matched.family, wanted)) return true;
  if (!matched.standsInFor.empty() && SameName(matched.standsInFor, wanted)) return true;
  for (const auto& twins : metricTwins) {
    if (!SameName(twins[0], wanted)) continue;
    return std::any_of(twins.begin(), twins.end(),
                       [&](std::string_view twin) { return SameName(twin, matched.family); });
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

// By the system's rule: "C:\Windows\..." only on Windows, where "\fonts\..."
// is relative to the working folder's drive.
bool IsAbsolute(const std::string& path) { return std::filesystem::path(path).is_absolute(); }

}  // namespace

std::string FindFontFile(const std::string& requested, const FontLookup& lookup) {
  std::string slashed = requested;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  // A path absolute as given stays so with either separator.
  if (IsAbsolute(requested)) {
    if (lookup.serves(requested)) return requested;
    if (slashed != requested && lookup.serves(slashed)) return slashed;
  }
  const std::string family = FamilyOfFile(slashed);
  if (family.empty()) return {};
  const auto match = lookup.bestMatch(family);
  if (!match || !StandsInFor(*match, family) || !lookup.serves(match->file)) return {};
  return match->file;
}

}  // namespace kit::sdl
