#!/usr/bin/env bash
# A change of density while the give-up box is open, sent by the dpi_change
# helper as Windows sends it. The box's own window dragged from 96 to 192 dpi
# takes twice its size and shows docs/pictures/giveup-box@2x.png, the game's
# window staying 720 x 340; the game's window then changed to 192 dpi is
# 1440 x 680 with its last frame at 2x behind the box (as level 1 is drawn at
# 192 dpi after the box), the box still 2x where it was; back at 96 dpi the
# box follows to docs/pictures/giveup-box.png, centred over the window again.
# Escape still answers it, and level 1 goes on.
#   test_box_dpi_change.sh <wine_game.sh> <output-dir>   (SEVENDOWN_DPI_CHANGE: the helper exe;
#   a prefix at 96 dpi)
source "$(dirname "$0")/../linux/lib.sh"
window_test "$@"
helper=${SEVENDOWN_DPI_CHANGE:?the dpi_change helper exe}
XVFB_SCREEN=1920x1080x24 start_display
box_size="283 125"  # docs/pictures/giveup-box.png

# dpi_change [--box w h] <dpi> <scale>: the helper sends the change and sees
# the window take the suggested rectangle.
dpi_change() {
  wine "$helper" "$@" >"$OUT/helper.log" 2>&1 || fail "WM_DPICHANGED $*: $(cat "$OUT/helper.log")"
  sleep 0.5
  log "WM_DPICHANGED $*: $(head -n1 "$OUT/helper.log")"
}

# box_is <picture>: the open box is the picture, at its size.
box_is() {
  local id
  id=$(box_id)
  [ -n "$id" ] || fail "no box open"
  same_picture box_shot "box-$(basename "$1" .png)" "$1"
}

# centred: the box's client area is centred on the game's.
centred() {
  local bx by bw bh gx gy gw gh
  read -r bx by bw bh <<<"$(box_geometry "$(box_id)")"
  read -r gx gy gw gh <<<"$(box_geometry "$WINDOW")"
  local dx=$((2 * bx + bw - 2 * gx - gw)) dy=$((2 * by + bh - 2 * gy - gh))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    fail "the box at $bx,$by ${bw}x$bh is not centred on the window at $gx,$gy ${gw}x$gh"
  log "the box is centred on the window"
}

# masked <file> <x> <y> <w> <h>: the 2x game window's shot, the box's
# client area there (in the window's pixels) with room for its frame, and
# the time bar, which runs on, left out.
masked() {
  local out
  out="$OUT/$(basename "$1" .png)-masked.png"
  convert "$1" -fill white -draw "rectangle $(($2 - 12)),$(($3 - 40)) $(($2 + $4 + 12)),$(($3 + $5 + 12))" \
    -crop 1440x676+0+0 +repage "$out"
  echo "$out"
}

xdotool mousemove 0 0
start_playing
xdotool mousemove --window "$WINDOW" 700 20
sleep 0.3
xdotool mousemove 0 0
keys Escape
wait_box
box_is "$PICTURES/giveup-box.png"

# shellcheck disable=SC2086  # the box's size is two arguments
dpi_change --box $box_size 192 2
box_is "$PICTURES/giveup-box@2x.png"
[ "$(client_size "$WINDOW")" = 720x340 ] || fail "the game's window is $(client_size "$WINDOW") after its box's change"

dpi_change 192 2
size_becomes "$WINDOW" 1440x680 || fail "the game's window is $(client_size "$WINDOW") at 192 dpi"
box_is "$PICTURES/giveup-box@2x.png"
read -r bx by bw bh <<<"$(box_geometry "$(box_id)")"
read -r gx gy _ _ <<<"$(box_geometry "$WINDOW")"
place="$((bx - gx)) $((by - gy)) $bw $bh"
shot behind2x >/dev/null
[ "$(pixel "$OUT/behind2x.png" 0 677)" = "0,0,0" ] || fail "no time bar at 2x behind the box"
# shellcheck disable=SC2086  # the place is four arguments
behind=$(masked "$OUT/behind2x.png" $place)
[ "$(convert "$behind" -format '%[fx:minima.r<0.9]' info:)" = 1 ] || fail "nothing of level 1 beside the box (see $behind)"

dpi_change 96 1
size_becomes "$WINDOW" 720x340 || fail "the game's window is $(client_size "$WINDOW") at 96 dpi"
box_is "$PICTURES/giveup-box.png"
centred

answer_box Escape
pixel_becomes level1 0 338 0,0,0 || fail "level 1 is not on after Escape"
dpi_change 192 2
# shellcheck disable=SC2086
level1_masked() { masked "$(shot "$1")" $place; }
same_picture level1_masked level1-2x "$behind"
log "behind the box, level 1 at 2x as the game draws it"
