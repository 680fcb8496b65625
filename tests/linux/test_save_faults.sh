#!/usr/bin/env bash
# A save that cannot be written — under a file-size limit, in a read-only
# folder, of a file it may not write either — ends with status 255 and
# "Error writing to stream" with the reason, on standard error and in the
# kit's error box, and the old "H.score" stays as it was.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

# Ends the game through "Ende" and OK; the save's error box answered.
end_through_menu() {
  focus_game
  click_at 360 255
  wait_box
  xdotool key Return
  answer_error_box write_error_line.png
}

check_failed_save() {
  grep -qx "Error writing to stream (\"H.score\": $2)" "$OUT/game.stderr" || fail "$1: stderr: $(cat "$OUT/game.stderr")"
  cmp "$WORK/run/H.score" "$TEST_DATA/before_game.H.score" || fail "$1: the old H.score changed"
  [ "$(ls "$WORK/run")" = H.score ] || fail "$1: left behind: $(ls "$WORK/run")"
  log "$1: status 255, the message, the old file intact"
}

mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
# Only the game runs under the limit (a limit of 0 blocks every byte); its
# standard error goes through a pipe, which the limit does not cover.
GAME_UNLIMITED=$GAME
GAME="$WORK/limited"
printf '#!/bin/bash\nexec 2> >(cat >&2)\nulimit -f 0\nexec "%s"\n' "$GAME_UNLIMITED" >"$GAME"
chmod +x "$GAME"
start_game
end_through_menu
check_failed_save "file-size limit" "File too large"

# A folder the game may read but not write, and no data folder to keep the
# file in instead (tests/linux/test_unwritable_folder.sh has one). Root may
# write anywhere, so there the game runs as nobody, from a copy in the
# scratch folder: the folders on the way to the build stay as they are.
GAME=$GAME_UNLIMITED
export XDG_DATA_HOME=$WORK/no-data
: >"$XDG_DATA_HOME"
chmod 0555 "$WORK/run"
chmod 0755 "$WORK"
if [ "$(id -u)" = 0 ]; then
  cp "$GAME_UNLIMITED" "$WORK/7down"
  GAME="$WORK/as_nobody"
  printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "%s"\n' "$WORK/7down" >"$GAME"
  chmod 0755 "$GAME"
fi
start_game
# Nowhere to keep the scores: told in a box at start, and the game plays on.
answer_box Return
end_through_menu
chmod 0755 "$WORK/run"
check_failed_save "read-only folder" "Permission denied"
