#!/usr/bin/env bash
# The keypad as a keypad player uses it: with NumLock on its keys type
# digits, with NumLock off they are the arrow keys, so level 1's Down and
# level 4's arrows can come from it. The same physical keys are pressed in
# both states (xdotool names them by their arrow keysyms).
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

numlock() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }
# set_numlock on|off
set_numlock() {
  [ "$(numlock)" = "$1" ] || xdotool key Num_Lock
  sleep 0.1
  [ "$(numlock)" = "$1" ] || fail "NumLock stays $(numlock), cannot switch it $1"
}

low_scores
start_playing

keypad_levels_1_to_4
keys Escape                      # 5: given up ...
answer_box Return                # ... and accepted: on to level 6
solved
focus_game
keys Escape
answer_box Return                # gives up for good on level 6
top_changes "for the name entry"
enter_name_and_end Keypad
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
grep -qx $'keypad\t6' <<<"$ROWS" || grep -qx $'Keypad\t6' <<<"$ROWS" || fail "no row for the keypad game at level 6: $ROWS"
log "NumLock on: keypad digits; NumLock off: keypad arrows solved levels 1 and 4"
