#include "kit/sdl/font_lookup.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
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

// The largest CJK fonts stay below this by far.
constexpr off_t maxFontBytes = 64 << 20;

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace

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
  if (!match || !StandsInFor(match->family, family) || !lookup.serves(match->file)) return {};
  return match->file;
}

std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path) {
  // Checked before opening, as opening a FIFO would wait for a writer; not
  // blocking for what changes in between, and checked again on what was
  // opened.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat opened {};
  std::shared_ptr<FontBytes> bytes;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size > 0 && opened.st_size <= maxFontBytes) {
    bytes = std::make_shared<FontBytes>(static_cast<std::size_t>(opened.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Shorter than it was a moment ago: cut while being read.
    if (got != bytes->size()) bytes.reset();
  }
  close(fd);
  return bytes;
}

}  // namespace kit::sdl
