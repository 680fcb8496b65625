#!/usr/bin/env bash
# A truncated "H.score" ends the program at start with status 255 and the
# kit's read error, and leaves the file as it was.
source "$(dirname "$0")/lib.sh"
DATA=$(cd "$(dirname "$0")/../data" && pwd)
start_display
mkdir -p "$WORK/run"
head -c 50 "$DATA/before_game.H.score" >"$WORK/run/H.score"
cp "$WORK/run/H.score" "$WORK/before"
(cd "$WORK/run" && exec "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
GAME_PID=$!
wait_exit
[ "$EXIT_STATUS" = 255 ] || fail "exit status $EXIT_STATUS, not 255"
grep -qx 'Error reading from stream ("H.score": end of file)' "$OUT/game.stderr" || fail "stderr: $(cat "$OUT/game.stderr")"
cmp "$WORK/run/H.score" "$WORK/before" || fail "H.score changed"
log "status 255, 'Error reading from stream', the file unchanged"
