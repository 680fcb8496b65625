#!/usr/bin/env bash
# scripts/check_format.sh on a scratch tree with this clone's .clang-format
# and .shellcheckrc: it passes on formatted files, fails on one that is not
# and names it (and only it), and passes again once that file is formatted;
# the same for JSON that does not parse or is laid out otherwise, and for
# shell scripts (by name or by their first line) that bash -n rejects or that
# draw a warning from shellcheck, and for JavaScript that node --check
# rejects. What lies in a build tree or node_modules is not looked at.
#   test_check_format.sh <source-dir>
set -euo pipefail
src=$(readlink -f "${1:?}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { "$src/scripts/check_format.sh" "$work" >"$work/out" 2>&1; }

cp "$src/.clang-format" "$src/.shellcheckrc" "$work/"
mkdir -p "$work/src/kit" "$work/tests" "$work/bench"
printf 'int Twice(int x) { return 2 * x; }\n' >"$work/src/kit/twice.h"
printf '#include "kit/twice.h"\n\nint Four() { return Twice(2); }\n' >"$work/bench/four.cpp"
check || fail "formatted files: $(cat "$work/out")"

printf 'int  Three( ) {return 3;}\n' >"$work/tests/three.cpp"
if check; then
  fail "passed with tests/three.cpp unformatted"
else
  grep -qx '  tests/three.cpp' "$work/out" || fail "tests/three.cpp not named: $(cat "$work/out")"
  ! grep -q 'twice\|four' "$work/out" || fail "a formatted file named: $(cat "$work/out")"
fi

clang-format -i --style=file "$work/tests/three.cpp"
check || fail "after clang-format -i: $(cat "$work/out")"

# Good files beside the bad ones, which must not be named.
printf '{\n  "a": [\n    1\n  ]\n}\n' >"$work/good.json"
printf '#!/usr/bin/env bash\necho fine\n' >"$work/tests/good.sh"
printf '"use strict";\nconst fine = 1;\n' >"$work/tests/good.js"
mkdir -p "$work/build/x" "$work/tests/node_modules/y"
printf '{ broken' >"$work/build/x/ignored.json"
printf 'if then\n' >"$work/tests/node_modules/y/ignored.sh"
printf 'const = ;\n' >"$work/build/x/ignored.js"
check || fail "good JSON and shell, bad ones only in build/ and node_modules: $(cat "$work/out")"

# <file> <bad content> <good content>: named alone while bad, passes once good.
while IFS='|' read -r file bad good; do
  mkdir -p "$(dirname "$work/$file")"
  printf "$bad" >"$work/$file"
  if check; then
    fail "passed with $file: $bad"
  else
    grep -qx "  $file" "$work/out" || fail "$file not named: $(cat "$work/out")"
    [ "$(grep -c '^  ' "$work/out")" = 1 ] || fail "more than $file named: $(cat "$work/out")"
  fi
  printf "$good" >"$work/$file"
  check || fail "$file once good: $(cat "$work/out")"
done <<'CASES'
tests/cut.json|{\n  "a": 1,\n|{\n  "a": 1\n}\n
presets.json|{\n  "a": [\n    1\n    ]\n}\n|{\n  "a": [\n    1\n  ]\n}\n
scripts/open_if.sh|if true; then\n  echo\n|# shellcheck shell=bash\nif true; then\n  echo\nfi\n
ci/run|#!/bin/sh\ncase x in\n|#!/bin/sh\ncase "$1" in x) ;; esac\n
scripts/clean.sh|#!/usr/bin/env bash\ncd "$1"\nrm -f ./*.tmp\n|#!/usr/bin/env bash\ncd "$1" || exit 1\nrm -f ./*.tmp\n
tests/web/cut.js|"use strict";\nconst sizes = [1, 2;\n|"use strict";\nconst sizes = [1, 2];\n
CASES

[ "$failures" -eq 0 ] && echo "the format check names what differs or is broken, and only that"
exit $((failures > 0))
