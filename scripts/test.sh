#!/usr/bin/env bash
# Sets up, builds (debug, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every test: unit tests on the fake kit (the slowest of them under the
# label soak), the SDL back end headless, and the real program in a real
# window under Xvfb with openbox (label linux), the browser build in
# headless Chromium (label web, tests/web/run.sh), and 7down.exe
# cross-built for Windows and tested under wine (label windows,
# tests/windows/under_wine.sh). Each tree
# is built only when the selection takes in a test that needs it, all of
# them at once; then the tests run, the longest first. The ci preset also
# checks that the C++ sources match .clang-format, that JSON parses and that
# every shell script passes bash -n and shellcheck, and every JavaScript
# file node --check. Ends with one line: every part that ran, and what
# failed.
#   scripts/test.sh [preset] [ctest arguments...]   preset: debug (default) or ci
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
preset=${1:-debug}
shift || true

# The last line: each part that ran, as it went; printed however the run ends.
parts=()
failed=0
part() { parts+=("$1"); }           # part <what ran, and how it went>
failed_part() { part "$1"; failed=1; }
last_line() {
  local status=$?
  [ ${#parts[@]} -eq 0 ] && return
  local joined verdict="all passed"
  joined=$(printf '%s; ' "${parts[@]}")
  [ "$failed" = 0 ] && [ "$status" = 0 ] || verdict=FAILED
  echo "scripts/test.sh $preset: $verdict: ${joined%; }"
}
trap last_line EXIT

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cd "$root"
fuzzer=$root/build/fuzz/tests/load_scores_fuzz
plain_save_loop=$root/build/plain/tests/save_loop
cmake --preset "$preset" -DSEVENDOWN_FUZZER="$fuzzer" -DSEVENDOWN_PLAIN_SAVE_LOOP="$plain_save_loop" >/dev/null ||
  { failed_part "the $preset build failed"; exit 1; }

# Some tests need trees of their own, built only when the ctest arguments
# select them: the score-file fuzzer needs clang; loading and saving under a
# memory limit need the save tool without sanitizers, which never throw
# std::bad_alloc; the wine tests need the Windows build and the page's tests
# the page. Every build starts at once, beside this tree's. The tests start
# once the trees they cannot build themselves are there; the Windows build
# and the page go on beside them, and their tests wait for them (the build
# scripts take turns on a lock).
selected=$(ctest --preset "$preset" --show-only=json-v1 "$@" |
  python3 -c 'import json, sys; print("\n".join(t["name"] for t in json.load(sys.stdin)["tests"]))')
builds=() build_pids=() build_logs=() late=()
# side_build <what> <log> <command...>: in the background, timed.
side_build() {
  local what=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  (
    started=$SECONDS
    "$@" >"$log" 2>&1 || exit 1
    echo "$what: $((SECONDS - started)) s" >>"$log"
  ) &
  builds+=("$what") build_pids+=($!) build_logs+=("$log")
}
# build_done <index>: its time, or its failure as a part of the last line.
build_done() {
  if wait "${build_pids[$1]}"; then
    tail -n 1 "${build_logs[$1]}"
  else
    echo "${builds[$1]} failed (${build_logs[$1]}):"
    tail -n 30 "${build_logs[$1]}"
    failed_part "${builds[$1]} failed"
  fi
}
needs() { grep -qE "$1" <<<"$selected"; }
# Installed first, so that no build waits on apt's lock.
if needs '^windows\.under_wine$'; then ensure_packages "${WINDOWS_PACKAGES[@]}"; fi
if needs '^web\.page$'; then ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"; fi
# The game on the template platform's stubs, so that the template keeps up
# with the seams; no test runs on it.
side_build "the template tree" build/template-build.log configure_and_build template
if needs '^fuzz\.load_scores$'; then side_build "the fuzz tree" build/fuzz-build.log configure_and_build fuzz; fi
if needs '^save_loop\.out_of_memory_while_(loading|saving)$'; then
  side_build "the plain tree" build/plain-build.log configure_and_build plain
fi
if needs '^windows\.under_wine$'; then
  late+=(${#builds[@]})
  side_build "the Windows build" build/windows-build.log scripts/build-windows.sh
fi
if needs '^web\.page$'; then
  late+=(${#builds[@]})
  side_build "the page" build/web-build.log scripts/build-web.sh
fi
started=$SECONDS
cmake --build --preset "$preset" -j "$(nproc)" || { failed_part "the $preset build failed"; wait; exit 1; }
echo "the $preset build: $((SECONDS - started)) s"
for i in "${!builds[@]}"; do
  [[ " ${late[*]} " == *" $i "* ]] || build_done "$i"
done
[ "$failed" = 0 ] || { wait; exit 1; }

if [ "$preset" = ci ]; then
  if "$root/scripts/check_format.sh"; then part "format check passed"; else failed_part "format check FAILED"; fi
fi

results=$root/build/$preset/test-results.xml
windows_results=$root/build/windows/windows-results.xml
rm -f "$results"
ctest_status=0
# As many at once as the machine has cores, four at the least, as most
# real-window tests wait more than they work: the long tests start first
# (their COST in tests/CMakeLists.txt), and the wine and page entries count
# for two, as each runs its own tests side by side.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
started=$SECONDS
ctest --preset "$preset" -j "$jobs" --output-junit "$results" "$@" || ctest_status=$?
echo "the tests ran in $((SECONDS - started)) s"
for i in "${late[@]}"; do build_done "$i"; done
# "<n> tests: <p> passed, <f> failed (<names>), <s> skipped", from the
# results file; given the test whose own tests are in a second one, theirs
# too.
tally() {
  python3 - "$@" <<'PY'
import sys
import xml.etree.ElementTree as ElementTree

def words(path, what):
    cases = list(ElementTree.parse(path).getroot().iter("testcase"))
    failed = [c.get("name") for c in cases if c.get("status") == "fail"]
    skipped = sum(c.get("status") not in ("run", "fail") for c in cases)
    if not failed and not skipped:
        return f"{len(cases)} {what} passed"
    counts = [f"{len(cases) - len(failed) - skipped} passed"]
    if failed:
        counts.append(f"{len(failed)} failed ({', '.join(failed)})")
    if skipped:
        counts.append(f"{skipped} skipped")
    return f"{len(cases)} {what}: {', '.join(counts)}"

line = words(sys.argv[1], "tests")
if len(sys.argv) > 3:
    try:
        line += f" ({sys.argv[2]}: {words(sys.argv[3], 'tests under wine')})"
    except (OSError, ElementTree.ParseError):
        pass
print(line)
PY
}
if [ -f "$results" ]; then
  line=$(if grep -qx 'windows\.under_wine' <<<"$selected"; then
    tally "$results" windows.under_wine "$windows_results"
  else
    tally "$results"
  fi)
  if [ "$ctest_status" = 0 ]; then part "$line"; else failed_part "$line"; fi
else
  failed_part "ctest ended with status $ctest_status and no results"
fi
exit "$failed"
