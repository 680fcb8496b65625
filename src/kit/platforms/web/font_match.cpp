// The page's only font is the one bundled with it: Liberation Sans, cut and
// renamed (its licence reserves the name), so only the page can say that
// it has Arial's advances.
#include "kit/platform.h"

namespace kit {

std::optional<FontMatch> SystemFontMatch(const std::string&) {
  return FontMatch{"/fonts/7DownSans-Regular.ttf", "7Down Sans", "Arial"};
}

}  // namespace kit
