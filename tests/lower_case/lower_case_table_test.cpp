// The lower-case table every platform uses gives ICU's answer for every code
// point; it fails when Debian's ICU changes, until the table is made anew
// (scripts/make_lower_case_table.sh).
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "kit/platform.h"

namespace {

TEST(LowerCaseTable, IsIcusSimpleLowerCaseForEveryCodePoint) {
  int differences = 0;
  for (UChar32 code = 0; code <= 0x10FFFF; ++code) {
    const auto fromTable = static_cast<UChar32>(kit::LowerCaseOf(static_cast<char32_t>(code)));
    if (fromTable != u_tolower(code) && ++differences <= 10)
      ADD_FAILURE() << std::hex << "U+" << code << ": table " << fromTable << ", ICU " << u_tolower(code);
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
