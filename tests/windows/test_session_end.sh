#!/usr/bin/env bash
# The end of the user's logon ends the game in order, as SIGTERM does on
# Linux: WM_QUERYENDSESSION then WM_ENDSESSION, on the menu after a game to
# level 4 and during play: status 0, "H.score" written with that run's rows.
#   test_session_end.sh <wine_game.sh> <output-dir>   (SEVENDOWN_END_SESSION: the helper exe)
source "$(dirname "$0")/../linux/lib.sh"
source "$(dirname "$0")/orderly_end.sh"
window_test "$@"
start_display
helper=${SEVENDOWN_END_SESSION:?the end_session helper exe}

# end_session <where>: the helper sends the game's window the end of the
# session.
end_session() {
  wine "$helper" >"$OUT/helper.log" 2>&1 || fail "$1: the helper failed: $(cat "$OUT/helper.log")"
}

ends_in_order "session end" Abmelden start_game end_session
