#!/usr/bin/env bash
# Whatever lies at the font path the game asks for, the real program starts
# and shows its menu in a font that draws: a FIFO, a font cut short, a file
# in the working folder when windir is unset, and a font truncated while the
# game runs.
source "$(dirname "$0")/lib.sh"
window_test "$@"
sans=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
start_display

# menu_shows <name>: the menu drawn, "Spielen" with ink inside its button.
menu_shows() {
  local file
  file=$(shot "$1")
  [ "$(pixel "$file" 20 150)" = "255,255,255" ] || fail "$1: the window is not white"
  has_ink "$file" 60x14+330+78 || fail "$1: \"Spielen\" left no ink"
}

stop_game() {
  stop_pid "$GAME_PID"
  GAME_PID=
}

fonts=$WORK/windir/fonts
mkdir -p "$fonts"
export windir=$WORK/windir

mkfifo "$fonts/Arial.ttf"
start_game
menu_shows fifo
log "a FIFO at the font path: the menu shows"
stop_game
rm "$fonts/Arial.ttf"

head -c 100000 "$sans" >"$fonts/Arial.ttf"
start_game
menu_shows cut-short
log "the first 100 000 bytes of Liberation Sans: the menu shows"
stop_game

# Unset, the request is "\fonts\Arial.ttf": in the working folder, a FIFO of
# that name and the same path with separators.
unset windir
mkdir -p "$WORK/run/fonts"
mkfifo "$WORK/run/\\fonts\\Arial.ttf" "$WORK/run/fonts/Arial.ttf"
start_game
menu_shows working-folder
log "windir unset, FIFOs in the working folder: the menu shows"
stop_game
rm -rf "$WORK/run/\\fonts\\Arial.ttf" "$WORK/run/fonts"

export windir=$WORK/windir
cp "$sans" "$fonts/Arial.ttf"
start_game
menu_shows whole-font
truncate -s 0 "$fonts/Arial.ttf"
# The score list's digits and names, drawn after the file was cut.
focus_game
click_at 360 170
# (No screenshot of a window that is gone: WINDOW cleared.)
kill -0 "$GAME_PID" 2>/dev/null || { WINDOW=; fail "the game ended when the font file was truncated"; }
file=$(shot score-list)
has_ink "$file" 300x20+210+10 || fail "the score list left no ink"
log "the font file truncated while the game runs: the score list shows"
