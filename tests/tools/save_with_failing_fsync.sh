#!/usr/bin/env bash
# A save whose flush to disk fails is the kit's write error: fsync and
# fdatasync fail (a library preloaded into the save tool) with EIO, as a
# disk that lost the write reports it, or ENOSPC, as a file system that
# finds no room only at write-back. The save ends with status 255 and the
# reason named, H.score stays byte for byte as it was and nothing is left
# beside it. With the flush left out of the save, or done after the rename,
# the file was replaced although its content never reached the disk. Beside
# them, the same tool and library with no failure asked for saves as ever.
#   save_with_failing_fsync.sh <save_loop> <failing_fsync.so> <output-dir>
set -u
tool=${1:?usage: $0 <save_loop> <failing_fsync.so> <output-dir>}
shim=${2:?}
dir=${3:?}/failing-fsync
before=$(dirname "$0")/../data/before_game.H.score
# A sanitizer build's runtime wants to come first; the library does not use it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0:detect_leaks=0
ok=1

# error (empty: none) | status | stderr's line (empty: none)
cases=(
  "EIO|255|Error writing to stream (\"H.score\": Input/output error)"
  "ENOSPC|255|Error writing to stream (\"H.score\": No space left on device)"
  "|0|"
)
for case in "${cases[@]}"; do
  IFS='|' read -r error expected_status expected_line <<<"$case"
  what="fsync failing with ${error:-nothing}"
  held=1
  rm -rf "$dir"
  mkdir -p "$dir/run"
  cp "$before" "$dir/run/H.score"
  status=0
  SEVENDOWN_FSYNC_ERROR=$error LD_PRELOAD=$shim "$tool" once "$dir/run" >"$dir/stdout" 2>"$dir/stderr" || status=$?
  if [ "$status" != "$expected_status" ]; then
    echo "$what: status $status, not $expected_status; stderr: $(tail -c 300 "$dir/stderr")" >&2
    ok=0
    continue
  fi
  if [ -n "$expected_line" ]; then
    grep -qxF "$expected_line" "$dir/stderr" || { echo "$what: stderr: $(tail -c 300 "$dir/stderr")" >&2; held=0; }
    cmp -s "$dir/run/H.score" "$before" || { echo "$what: H.score changed" >&2; held=0; }
  else
    levels=$("$tool" levels "$dir/run" | head -n 1)
    [ "$levels" = 1000 ] || { echo "$what: the saved row is not first: $levels" >&2; held=0; }
  fi
  [ "$(ls -A "$dir/run")" = H.score ] || { echo "$what: left beside H.score: $(ls -A "$dir/run")" >&2; held=0; }
  [ "$held" = 1 ] || { ok=0; continue; }
  echo "$what: status $status${expected_line:+, '$expected_line', H.score as it was}"
done
rm -rf "$dir"
[ "$ok" = 1 ]
