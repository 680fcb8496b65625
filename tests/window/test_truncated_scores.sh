#!/usr/bin/env bash
# A truncated "H.score" ends the program at start with status 255 and the
# kit's read error, on standard error and in the kit's error box, and leaves
# the file as it was.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
mkdir -p "$WORK/run"
head -c 50 "$TEST_DATA/before_game.H.score" >"$WORK/run/H.score"
cp "$WORK/run/H.score" "$WORK/before"
start_game
answer_error_box read_error_line.png
grep -qx 'Error reading from stream ("H.score": end of file)' "$OUT/game.stderr" || fail "stderr: $(cat "$OUT/game.stderr")"
cmp "$WORK/run/H.score" "$WORK/before" || fail "H.score changed"
log "status 255, 'Error reading from stream', the file unchanged"
