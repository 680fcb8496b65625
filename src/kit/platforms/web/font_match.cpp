// The page's only font is the one bundled with it.
#include "kit/platform.h"

namespace kit {

std::optional<FontMatch> SystemFontMatch(const std::string&) {
  return FontMatch{"/fonts/LiberationSans-Regular.ttf", "Liberation Sans"};
}

}  // namespace kit
