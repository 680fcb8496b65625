#!/usr/bin/env bash
# A whole game as a player plays it: the menu, all fourteen riddles with real
# keystrokes, the message boxes answered from the keyboard, a name with an
# umlaut on a German layout, the score list, "Ende"; then the exact bytes of
# the new "H.score".
source "$(dirname "$0")/lib.sh"
window_test "$@"
DATA=$(cd "$(dirname "$0")/../data" && pwd)
start_display
setxkbmap -layout de
mkdir -p "$WORK/run"
cp "$DATA/before_game.H.score" "$WORK/run/H.score"
start_game
focus_game

xdotool mousemove --window "$WINDOW" 360 85
sleep 0.2
file=$(shot menu_hover)
# Hovered "Spielen": outlines at x 232, 233 and 236; "Highscore" only at 232.
[ "$(pixel "$file" 236 85)" != "255,255,255" ] && [ "$(pixel "$file" 233 85)" != "255,255,255" ] ||
  fail "no hover outlines on Spielen"
[ "$(pixel "$file" 236 170)" = "255,255,255" ] && [ "$(pixel "$file" 232 170)" != "255,255,255" ] ||
  fail "Highscore looks hovered or has no outline"
log "the menu shows the hover outlines on the button under the pointer"

xdotool click 1
playing "after a click on Spielen"
shot level1 >/dev/null
levels_1_to_3
answered level_4                # 4
keys Escape                     # 5: give up ...
answer_box Return               # ... and accept
solved
type_text "goto 7"              # 6
solved
type_text "dreiköpfiger affe"   # 7
solved
type_text 490302270             # 8
solved
type_text "der beste"           # 9
solved
type_text elite                 # 10
solved
type_text fibonacci             # 11
solved
levels_12_to_14

shot name_entry >/dev/null
type_name "Jörg"
TOP_MARK=$(top_mark)
keys Return
top_changes "for the score list"
file=$(shot score_list)
# Ten rows of ink at y 20, 40, ..., 200 in the rank column.
for row in 1 2 3 4 5 6 7 8 9 10; do
  y=$((row * 20))
  ink=$(convert "$file" -crop 60x14+150+$((y - 7)) -format '%[fx:minima.r<0.5]' info:)
  [ "$ink" = 1 ] || fail "no rank drawn on row $row"
done
log "the score list shows ten rows"

click_at 360 272                 # "Zurück"
top_changes "for the menu"
click_at 360 255                 # "Ende"
answer_box Return                # "Wirklich beenden?" OK
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
cmp "$WORK/run/H.score" "$DATA/after_game.H.score" || {
  cp "$WORK/run/H.score" "$OUT/H.score"
  fail "H.score differs from the expected bytes (kept in $OUT)"
}
log "exit status 0 and H.score holds Jörg first at level 15, byte for byte"
