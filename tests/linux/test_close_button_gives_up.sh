#!/usr/bin/env bash
# The window's close button during play asks "Wirklich aufgeben?"; accepting
# leads to the name entry with the level reached.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
low_scores
start_playing
type_text 7
keys Down                        # level 1 solved: on level 2
solved
wmctrl -i -c "$WINDOW"
answer_box Return                # "Wirklich aufgeben?" OK
top_changes "for the name entry"
kill -0 "$GAME_PID" 2>/dev/null || fail "the close button ended the program"
log "the close button asked to give up, and the program goes on"
enter_name_and_end Zu
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
grep -qx $'Zu\t2' <<<"$ROWS" || fail "no row 'Zu' at level 2 in H.score: $ROWS"
log "the name entry took the level reached (2) into H.score"
