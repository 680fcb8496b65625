// Which font file LoadTrueTypeFont opens for the path the game asks for.
// The system's part (its best match, reading the file) is in kit/platform.h.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/platform.h"

namespace kit::sdl {

struct FontLookup {
  // Whether the file at the path serves as the font; the real lookup opens
  // it and keeps what it opened.
  std::function<bool(const std::string& path)> serves;
  // The system's best font for a family name (fontconfig: something always
  // comes back, whatever the family).
  std::function<std::optional<FontMatch>(const std::string& family)> bestMatch;
};

// The path as given, then the same path with '\' read as a separator, each
// only where it is absolute: a relative path would be looked up in the
// working folder, so whoever can write there would choose the file parsed
// (and with windir unset the game asks for "\fonts\Arial.ttf"). Then the best
// match for the family named by the file's stem ("Arial" for
// ...\Arial.ttf), taken only if it is that family or one with the same
// metrics (by its name, or by the platform's word), so that the layout
// stays as designed. Each candidate in turn until
// one serves; empty when none does.
std::string FindFontFile(const std::string& requested, const FontLookup& lookup);

}  // namespace kit::sdl
