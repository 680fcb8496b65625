#!/usr/bin/env bash
# Kills a process with SIGKILL in the middle of its save loop, round after
# round; every time the score file left behind must load as ten whole records
# of one save, and each round must have saved something new.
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
  # The first round starts with no file: let one save finish before the kill.
  for _ in $(seq 1 200); do
    [ -e "$dir/H.score" ] && break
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
  echo "round $round: whole file, best level $level"
  best=$level
done
