#!/usr/bin/env bash
# scripts/check_format.sh on a scratch tree with this clone's .clang-format:
# it passes on formatted files, fails on one that is not and names it (and
# only it), and passes again once that file is formatted.
#   test_check_format.sh <source-dir>
set -euo pipefail
src=$(readlink -f "${1:?}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { "$src/scripts/check_format.sh" "$work" >"$work/out" 2>&1; }

cp "$src/.clang-format" "$work/"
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

[ "$failures" -eq 0 ] && echo "the format check names what differs, and only that"
exit $((failures > 0))
