#!/usr/bin/env bash
# Lower case comes from the generated table on Linux as everywhere else: the
# text library defines kit::LowerCaseOf and calls none of ICU's casing, so
# the comparison with ICU tests what the game runs.
#   tests/lower_case/table_is_the_only_casing.sh <libsevendown_text.a>
set -euo pipefail
library=$1
defined=$(nm -C --defined-only "$library")
grep -q 'kit::LowerCaseOf' <<<"$defined" || { echo "$library defines no kit::LowerCaseOf"; exit 1; }
casing=$(nm -u "$library" | grep -E 'u_(to(lower|upper|title)|foldCase|strTo(Lower|Upper|Title)|strFoldCase)' || true)
if [ -n "$casing" ]; then
  echo "$library calls ICU's casing:"
  echo "$casing"
  exit 1
fi
echo "lower case in $library is the table's"
