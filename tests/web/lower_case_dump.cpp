// Every code point the platform's lower case changes, one "from to" line
// each: built for the page (run by node) and against ICU, and compared.
#include <cstdio>

#include "kit/platform.h"

int main() {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    const char32_t lower = kit::LowerCaseOf(code);
    if (lower != code) std::printf("%X %X\n", static_cast<unsigned>(code), static_cast<unsigned>(lower));
  }
}
