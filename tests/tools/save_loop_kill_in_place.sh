#!/usr/bin/env bash
# Kills a process with SIGKILL in the middle of its save loop, round after
# round, where the folder takes no new file (immutable for root, without
# write bits otherwise): every save goes over the file itself. Names of up
# to 400 000 characters make each save megabytes long, so many kills land
# inside one. Every time, the file left behind must load as ten whole
# records of one save (the old table or the new), each round must have
# saved something new, and nothing is ever made beside the file.
set -u
tool=$1
out=$2
dir=$out/in-place
rounds=${3:-150}
longest=400000

unlock() {
  [ -d "$dir" ] || return 0
  if [ "$(id -u)" = 0 ]; then chattr -i "$dir" 2>/dev/null; fi
  chmod u+w "$dir" 2>/dev/null
  return 0
}
trap 'unlock; rm -rf "$dir"' EXIT
unlock
rm -rf "$dir"
mkdir -p "$dir"
# The first file, made while the folder still takes one.
"$tool" once "$dir" "$longest" || exit 1
if [ "$(id -u)" = 0 ]; then
  chattr +i "$dir" 2>/dev/null || { echo "SKIPPED: no immutable folders on this file system (chattr +i)"; exit 77; }
else
  chmod a-w "$dir"
fi
if touch "$dir/probe" 2>/dev/null; then
  echo "the folder still takes a new file, so no save would go in place" >&2
  exit 1
fi

best=$("$tool" check-in-place "$dir" "$longest") || exit 1
journals=0 starts=0
for round in $(seq 1 "$rounds"); do
  "$tool" loop "$dir" "$longest" 2>"$out/in-place-loop.stderr" &
  pid=$!
  # One save of this round finished before the kill, however slowly the
  # loop starts; then the kill falls anywhere in the next.
  for _ in $(seq 1 3000); do
    level=$("$tool" check-in-place "$dir" "$longest" 2>/dev/null) && [ "$level" -gt "$best" ] && break
    sleep 0.01
  done
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null

  if ! level=$("$tool" check-in-place "$dir" "$longest" 2>"$out/in-place-check.stderr"); then
    cp "$dir/H.score" "$out/in-place-torn.H.score"
    echo "round $round: the file left by the kill does not load ($(cat "$out/in-place-check.stderr"));" \
      "kept as $out/in-place-torn.H.score" >&2
    exit 1
  fi
  if [ "$level" -le "$best" ]; then
    echo "round $round: no save finished (best level $level, before $best):" \
      "$(tail -c 300 "$out/in-place-loop.stderr")" >&2
    exit 1
  fi
  grep -q journal "$out/in-place-check.stderr" && journals=$((journals + 1))
  grep -q 'after the table' "$out/in-place-check.stderr" && starts=$((starts + 1))
  others=$(find "$dir" -mindepth 1 ! -name H.score -printf '%f\n')
  if [ -n "$others" ]; then
    echo "round $round: beside the score file: $others" >&2
    exit 1
  fi
  best=$level
done
echo "$rounds kills of saves in place: $starts left the old table with the start of a journal after it," \
  "$journals the new table in its journal; every file one whole save"
