#!/usr/bin/env bash
# A truncated "H.score", or a loop of links in its place, ends the program
# at start with status 255 and the kit's read error, on standard error and
# in the kit's error box, and leaves the file as it was. The box comes
# before the game's first frame: the window behind it is the white the game
# clears to, not the system's black.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
mkdir -p "$WORK/run"
head -c 50 "$TEST_DATA/before_game.H.score" >"$WORK/run/H.score"
cp "$WORK/run/H.score" "$WORK/before"
start_game
wait_box
# Where the box is not: the top and bottom rows of the game's window.
file=$(shot behind_error_box)
for rows in 720x10+0+0 720x10+0+330; do
  [ "$(convert "$file" -crop "$rows" -format '%[fx:minima.r],%[fx:minima.g],%[fx:minima.b]' info:)" = 1,1,1 ] ||
    fail "the game's window behind the error box is not white in $rows: $(pixel "$file" 5 5) at 5,5 (see $file)"
done
log "the window behind the error box is white"
answer_error_box read_error_line.png
grep -qx 'Error reading from stream ("H.score": end of file)' "$OUT/game.stderr" || fail "stderr: $(cat "$OUT/game.stderr")"
cmp "$WORK/run/H.score" "$WORK/before" || fail "H.score changed"
log "status 255, 'Error reading from stream', the file unchanged"

# A loop of links is no missing file: the same read error at start, not
# default rows that the save would fail to write at the end.
rm -f "$WORK/run/H.score"
ln -s H.score "$WORK/run/H.score"
start_game
answer_error_box read_error_line.png
grep -qx 'Error reading from stream ("H.score": Too many levels of symbolic links)' "$OUT/game.stderr" ||
  fail "a loop of links: stderr: $(cat "$OUT/game.stderr")"
[ "$(readlink "$WORK/run/H.score")" = H.score ] && [ "$(ls "$WORK/run")" = H.score ] ||
  fail "the link changed: $(ls -l "$WORK/run")"
log "a loop of links: status 255, the read error, the link as it was"
