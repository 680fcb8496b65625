// Which font file LoadTrueTypeFont opens for the path the game asks for.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kit::sdl {

struct FontMatch {
  std::string file;
  std::string family;
};

struct FontLookup {
  // Whether the path names a font file that can be read.
  std::function<bool(const std::string& path)> isReadableFont;
  // The system's best font for a family name (fontconfig: something always
  // comes back, whatever the family).
  std::function<std::optional<FontMatch>(const std::string& family)> bestMatch;
};

// The path as given; then, on systems with '/' separators, the same path
// with '\' read as a separator; then the best match for the family named by
// the file's stem ("Arial" for ...\Arial.ttf), taken only if it is that
// family or one with the same metrics, so that the layout stays as designed.
// Empty when none of them serves.
std::string FindFontFile(const std::string& requested, const FontLookup& lookup);

// The same with the real file system and fontconfig.
std::string FindFontFile(const std::string& requested);

}  // namespace kit::sdl
