#!/usr/bin/env bash
# Two copies of the game saving into one folder at the same time, each its
# own rows: every save must keep what the other saved, so at the end the file
# holds the ten best rows of both.
set -u
tool=$1
dir=$2/race
count=${3:-150}

rm -rf "$dir"
mkdir -p "$dir"
"$tool" race "$dir" 0 "$count" &
even=$!
"$tool" race "$dir" 1 "$count" &
odd=$!
status=0
wait "$even" || status=1
wait "$odd" || status=1
[ "$status" = 0 ] || { echo "a copy failed" >&2; exit 1; }

"$tool" check "$dir" >/dev/null || exit 1
got=$("$tool" levels "$dir" | tr '\n' ' ')
# The ten best of both: 1000 + 2i + parity, i below count.
expected=$(seq $((1000 + 2 * count - 1)) -1 $((1000 + 2 * count - 10)) | tr '\n' ' ')
if [ "$got" != "$expected" ]; then
  echo "levels in the file: $got" >&2
  echo "the ten best of both: $expected" >&2
  exit 1
fi
echo "2 copies, $count saves each at the same time: the file holds the ten best of both ($got)"
