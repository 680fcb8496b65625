#!/usr/bin/env bash
# The real program opens one fixed 720 x 340 window named "7Down" on white,
# without a maximise button, and the window manager's close leaves it open.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
start_game

geometry=$(xwininfo -id "$WINDOW")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 720 ] && [ "$height" = 340 ] || fail "client area is ${width}x${height}"
log "client area 720 x 340"

hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
grep -q 'minimum size: 720 by 340' <<<"$hints" && grep -q 'maximum size: 720 by 340' <<<"$hints" ||
  fail "the window is resizable: $hints"
no_maximise "$WINDOW" "the game's window"
log "not resizable, no maximise button"

for point in "0 0" "719 0" "0 300" "719 300" "20 150" "700 150"; do
  # shellcheck disable=SC2086
  pixel_becomes start $point "255,255,255" || fail "the background is not white at $point"
done
log "background is white"

wmctrl -i -c "$WINDOW"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended on a close request"
xwininfo -id "$WINDOW" >/dev/null 2>&1 || fail "the window closed on a close request"
log "a close request through the window manager leaves the window open"
