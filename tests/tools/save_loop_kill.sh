#!/usr/bin/env bash
# Kills a process with SIGKILL in the middle of its save loop, round after
# round; every time the score file left behind must load as ten whole records
# of one save, and each round must have saved something new. A kill may leave
# the save's temporary file, but only the one, and the next save takes it
# away: after a last save the folder holds the score file alone.
set -u
tool=$1
dir=$2/files
rounds=${3:-10}

rm -rf "$dir"
mkdir -p "$dir"

best=0
for round in $(seq 1 "$rounds"); do
  "$tool" loop "$dir" &
  pid=$!
  # One save of this round finished before the kill, however slowly the
  # loop starts on a busy machine; then the kill falls anywhere in the next.
  for _ in $(seq 1 600); do
    level=$("$tool" check "$dir" 2>/dev/null) && [ "$level" -gt "$best" ] && break
    sleep 0.05
  done
  sleep "0.$((RANDOM % 4 + 1))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null

  if ! level=$("$tool" check "$dir"); then
    echo "round $round: the file left by the kill does not load" >&2
    exit 1
  fi
  if [ "$level" -le "$best" ]; then
    echo "round $round: no save finished (best level $level, before $best)" >&2
    exit 1
  fi
  others=$(find "$dir" -mindepth 1 ! -name H.score -printf '%f\n')
  if [ -n "$others" ] && [ "$others" != H.score.tmp ]; then
    echo "round $round: beside the score file: $others" >&2
    exit 1
  fi
  left=${others:+, its temporary file left}
  [ -n "$others" ] && strays=$((${strays:-0} + 1))
  echo "round $round: whole file, best level $level${left}"
  best=$level
done

"$tool" once "$dir" || exit 1
others=$(find "$dir" -mindepth 1 ! -name H.score -printf '%f\n')
if [ -n "$others" ]; then
  echo "after a last save, still beside the score file: $others" >&2
  exit 1
fi
echo "$rounds kills, ${strays:-0} left the temporary file, none left after the last save"
