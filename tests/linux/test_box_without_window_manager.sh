#!/usr/bin/env bash
# Without a window manager nobody hands the keyboard to a box: it takes the
# input focus itself when it opens, so Enter answers it.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display bare
start_game
click_at 360 255                 # "Ende"
if on_wine; then
  # wine sets no X focus for its windows, window manager or not: it stays
  # PointerRoot, keys go to the wine window under the pointer (the game's)
  # and wine hands them to the box, which has the keyboard within the
  # process. On Windows there is always a window manager.
  for _ in $(seq 300); do
    [ "$(xdotool search --onlyvisible --name '^7Down$' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(xdotool search --onlyvisible --name '^7Down$' 2>/dev/null | wc -l)" -ge 2 ] || fail "no box appeared"
  log "the box is open"
else
  game=$(printf '0x%x' "$WINDOW")
  focus=
  for _ in $(seq 300); do
    focus=$(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null || echo 0)")
    [ "$focus" != "$game" ] && xprop -id "$focus" _NET_WM_NAME 2>/dev/null | grep -q '= "7Down"$' && break
    focus=
    sleep 0.1
  done
  [ -n "$focus" ] || fail "no box has the input focus (it is on $(xdotool getwindowfocus 2>&1))"
  log "the box $focus has the input focus"
fi
xdotool key Return
wait_gone "after Enter"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
log "Enter answered it: status 0"
