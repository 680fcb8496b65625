// The Unicode simple lower-case mapping from a table made from ICU's data
// (scripts/make_lower_case_table.sh), on every platform: the same answer for
// every code point everywhere, whatever the system's own casing would say
// (Windows lowers İ only with linguistic casing, the browser has no ICU).
#include <algorithm>
#include <array>
#include <cstdint>

#include "kit/platform.h"

namespace kit {
namespace {

struct Run {
  std::uint32_t first, last, step;
  std::int32_t delta;
};

constexpr Run runs[] = {
#include "lower_case_table.inc"
};

static_assert(std::is_sorted(std::begin(runs), std::end(runs),
                             [](const Run& a, const Run& b) { return a.last < b.first; }));

}  // namespace

char32_t LowerCaseOf(char32_t code) {
  const auto run = std::lower_bound(std::begin(runs), std::end(runs), static_cast<std::uint32_t>(code),
                                    [](const Run& r, std::uint32_t c) { return r.last < c; });
  if (run == std::end(runs) || code < run->first || (code - run->first) % run->step != 0) return code;
  return static_cast<char32_t>(static_cast<std::int32_t>(code) + run->delta);
}

}  // namespace kit
