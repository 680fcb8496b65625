// ICU's own simple lower case under the kit's name: the reference a build of
// the table is held against where it is compared through the kit's seam.
#include <unicode/uchar.h>

#include "kit/platform.h"

namespace kit {

char32_t LowerCaseOf(char32_t code) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(code))); }

}  // namespace kit
