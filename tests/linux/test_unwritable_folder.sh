#!/usr/bin/env bash
# Started in a folder it cannot write, beside an "H.score" it cannot write
# either (a zip unpacked where the player may not write, a read-only share),
# the game says at start that it keeps the file in the player's data folder
# ($XDG_DATA_HOME/7down; %APPDATA%\7Down under wine), plays from the table
# it found, and saves there at the end; where it was started stays as it
# was. Only when the data folder cannot be written either is it the write
# error at the end, as before; that is said at start in a box too.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

# Nobody may write them: root passes every mode bit, but not the immutable
# flag (which wine's files have too, being Unix files).
LOCKED=()
lock() {
  if [ "$(id -u)" = 0 ]; then
    chattr +i "$@" || fail "chattr +i $*"
  else
    chmod a-w "$@"
  fi
  LOCKED+=("$@")
}
unlock() {
  [ ${#LOCKED[@]} -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then chattr -i "${LOCKED[@]}" 2>/dev/null || true; fi
  chmod u+w "${LOCKED[@]}" 2>/dev/null || true
  LOCKED=()
}
trap 'status=$?; set +e; unlock; rm -rf "${DATA_ROOT:-}/7Down"; (exit $status); cleanup' EXIT

if on_wine; then
  # wine sets APPDATA from its prefix, whatever the environment says.
  DATA_ROOT="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
  DATA="$DATA_ROOT/7Down"
else
  DATA_ROOT="$WORK/data"
  export XDG_DATA_HOME=$DATA_ROOT
  DATA="$DATA_ROOT/7down"
fi
rm -rf "$DATA"

mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
lock "$WORK/run/H.score" "$WORK/run"

# told <pattern>: the line on standard error within 30 s of the start.
told() {
  for _ in $(seq 300); do
    grep -q "$1" "$OUT/game.stderr" && return 0
    sleep 0.1
  done
  fail "not said at start: $1; stderr: $(cat "$OUT/game.stderr")"
}

start_game
told '^"H.score" cannot be written where the game was started (.*): it is kept in .*7[Dd]own[/\\]H.score instead$'
log "said at start: $(head -n1 "$OUT/game.stderr")"
focus_game
game_to_level_4 Zoe
click_at 360 255
answer_box Return
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS: $(cat "$OUT/game.stderr")"
[ -f "$DATA/H.score" ] || fail "no H.score in the data folder $DATA"
rows=$("$(dirname "$0")/scores.py" "$DATA/H.score")
old=$("$(dirname "$0")/scores.py" "$TEST_DATA/before_game.H.score")
grep -qx $'Zoe\t4' <<<"$rows" || fail "the game's row is not in the data folder's table: $rows"
# The old table, less its lowest row, came along.
[ "$(grep -vx $'Zoe\t4' <<<"$rows" | sort)" = "$(head -n 9 <<<"$old" | sort)" ] ||
  fail "the old rows did not come along: $rows"
cmp "$WORK/run/H.score" "$TEST_DATA/before_game.H.score" || fail "the H.score where it was started changed"
[ "$(ls -A "$WORK/run")" = H.score ] || fail "left where it was started: $(ls -A "$WORK/run")"
log "status 0, the table with the game's row in $DATA, where it was started as it was"

# The data folder cannot be written either: the write error at the end.
# The game ended on the press of Return: up again before the next one.
xdotool keyup Return
unlock
rm -rf "$DATA"
mkdir -p "$DATA"
lock "$WORK/run/H.score" "$WORK/run" "$DATA"
start_game
told '^"H.score" cannot be written where the game was started (.*), nor in .*7[Dd]own[/\\]H.score (.*)$'
# Told in the window too, before the first game; then the game plays on.
answer_box Return
focus_game
click_at 360 255
wait_box
xdotool key Return
answer_error_box write_error_line.png
grep -q '^Error writing to stream ("H.score": ' "$OUT/game.stderr" || fail "stderr: $(cat "$OUT/game.stderr")"
cmp "$WORK/run/H.score" "$TEST_DATA/before_game.H.score" || fail "the H.score where it was started changed"
[ -z "$(ls -A "$DATA")" ] || fail "in the data folder: $(ls -A "$DATA")"
log "no data folder to write either: said at start and in a box, status 255 and the write error at the end"
