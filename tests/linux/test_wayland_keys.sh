#!/usr/bin/env bash
# The keys on weston with a German layout reach the game as on X11
# (test_keypad.sh): the keypad types digits with NumLock on and moves with
# it off, whether NumLock was on or off when the game started, so that
# level 1's Down and level 4's arrows come from it; Escape gives up,
# Enter answers and takes the name, and the name takes ä, ö, ü, ß and
# capitals as typed.
source "$(dirname "$0")/wayland_lib.sh"
window_test "$@"
WESTON_LAYOUT=de start_wayland 1

numlock() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }
# set_numlock on|off: weston follows the X server's lock, which it is told of
# before the keys that come after.
set_numlock() {
  [ "$(numlock)" = "$1" ] && return 0
  xdotool key Num_Lock
  for _ in $(seq 100); do
    [ "$(numlock)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "NumLock stays $(numlock), cannot switch it $1"
}

# NumLock when the game starts, and the name typed at the end.
cases=(
  "off Kläuß"
  "on ÜbÖrÄß"
)
for case in "${cases[@]}"; do
  read -r at_start name <<<"$case"
  low_scores
  set_numlock "$at_start"
  start_game
  log "NumLock $at_start at the start"
  play_from_menu
  keypad_levels_1_to_4
  keys Escape       # 5: given up ...
  answer_box Return # ... and accepted: on to level 6
  solved
  keys Escape
  answer_box Return # gives up for good on level 6
  top_changes "for the name entry"
  enter_name_and_end "$name"
  [ "$EXIT_STATUS" = 0 ] || fail "NumLock $at_start at the start: exit status $EXIT_STATUS"
  grep -qx "$name"$'\t6' <<<"$ROWS" || fail "NumLock $at_start at the start: no row '$name' at level 6: $ROWS"
  log "NumLock $at_start at the start: keypad digits and arrows as switched, '$name' at level 6 in H.score"
done
