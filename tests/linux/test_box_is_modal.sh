#!/usr/bin/env bash
# While a box is open the game's window is not the player's: its close
# button and clicks on it count for nothing, also after the box; and
# minimised and restored meanwhile, it shows its last frame again. The box
# minimised takes the game's window with it, and comes back with it.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
low_scores
start_playing
type_text 7
keys Down                        # level 1 solved: on level 2
solved
before=$(shot level2)
type_text help                   # "Don't Panic!"
wait_box

wmctrl -i -c "$WINDOW"
sleep 0.3
# A click on the game's window below the box: the box keeps the keyboard.
xdotool mousemove --window "$WINDOW" 360 320 click 1
sleep 0.3
[ "$(boxes_open)" = 1 ] || fail "$(boxes_open) boxes open after the close button"

xdotool windowminimize --sync "$WINDOW"
sleep 0.3
wmctrl -i -a "$WINDOW"
sleep 0.5
file=$(shot restored)
# Away from where the box lies over it: the level's text and the white paper.
for point in "5 5" "700 330" "5 300"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$file" $point)" = "$(pixel "$before" $point)" ] ||
    fail "restored with a box open, pixel $point is $(pixel "$file" $point), was $(pixel "$before" $point)"
done
has_ink "$file" "720x60+0+0" || fail "restored with a box open, the level's text is gone"
log "the close button and a click on the game's window did nothing; restored, it shows its frame"

# openbox offers to minimise a dialog too: the box goes with the game's
# window, and the game's task bar entry brings both back, the box in front
# with the keyboard. (wine asks the window manager for none of this.)
if ! on_wine; then
  box=$(box_id)
  state() { xprop -id "$1" WM_STATE | awk '/window state:/ { print $3 }'; }
  xdotool windowminimize "$box"
  sleep 0.5
  [ "$(state "$box")" = Iconic ] && [ "$(state "$WINDOW")" = Iconic ] ||
    fail "the box minimised: the box is $(state "$box"), the game's window $(state "$WINDOW")"
  wmctrl -i -a "$WINDOW"
  sleep 0.5
  [ "$(state "$box")" = Normal ] && [ "$(state "$WINDOW")" = Normal ] ||
    fail "the game's window brought back: the box is $(state "$box"), the game's window $(state "$WINDOW")"
  [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' $((box)))" ] ||
    fail "the box brought back without the focus"
  log "the box minimised goes with the game's window and comes back with it, in front"
fi

answer_box Return
sleep 0.5
no_box "after OK: the close button was asking to give up"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended"
log "after OK the game goes on, no question for what was done meanwhile"

# Still on level 2, and the game takes input again: Escape asks to give up.
focus_game
keys Escape
answer_box Return
top_changes "for the name entry"
enter_name_and_end Zu
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
grep -qx $'Zu\t2' <<<"$ROWS" || fail "no row 'Zu' at level 2 in H.score: $ROWS"
log "given up on level 2 afterwards: the row is in H.score"
