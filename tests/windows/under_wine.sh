#!/usr/bin/env bash
# 7down.exe cross-built (scripts/build-windows.sh) and the windows label of
# its own tree run under wine: the Linux tree's entry to the Windows tests,
# so that a selection there (-L windows, -LE windows, -E, -R) takes them in
# or leaves them out as any other test, and nothing of Windows is built when
# it leaves them out. The Windows tree's results also go to
# build/windows/windows-results.xml, for scripts/test.sh's last line.
#   under_wine.sh <source dir>
set -euo pipefail
root=$(cd "${1:?usage: $0 <source dir>}" && pwd)
cd "$root"
results=$root/build/windows/windows-results.xml
rm -f "$results"
mkdir -p build
log=$root/build/windows-build-for-tests.log
if ! scripts/build-windows.sh >"$log" 2>&1; then
  echo "the Windows build failed ($log):"
  tail -n 30 "$log"
  exit 1
fi
# Side by side, each wine test in a prefix of the pool (windows_tests.cmake);
# they mostly wait on wine and their windows, so more than the cores.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
ctest --preset windows -L windows -j "$jobs" --output-junit "$results"
