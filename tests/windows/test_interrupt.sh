#!/usr/bin/env bash
# SIGINT sent to the game under wine from outside (kill -INT, or Ctrl+C in
# the terminal that started wine) ends it in order, as on Linux: on the
# menu after a game to level 4 and during play, status 0, "H.score" written
# with that run's rows. wine turns the signal into the console's Ctrl+C.
#   test_interrupt.sh <wine_game.sh> <output-dir>
source "$(dirname "$0")/../linux/lib.sh"
source "$(dirname "$0")/orderly_end.sh"
window_test "$@"
start_display

# As from a terminal: SIGINT not ignored, as a shell's background job has it.
start_interruptible() { start_game env --default-signal=INT; }

interrupt() { kill -s INT "$GAME_PID"; }

END_LOG=$OUT/game.stderr
ends_in_order SIGINT Sigint start_interruptible interrupt
