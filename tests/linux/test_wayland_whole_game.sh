#!/usr/bin/env bash
# A whole game on weston as test_whole_game.sh plays it under X11: all
# fourteen riddles with real keystrokes on a German layout, the boxes
# answered from the keyboard, the name "Jörg", the score list, "Ende"; then
# the exact bytes of the new "H.score".
source "$(dirname "$0")/wayland_lib.sh"
window_test "$@"
WESTON_LAYOUT=de start_wayland 1
mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
start_game
play_from_menu
levels_1_to_3
answered level_4

# Levels 5 to 11: what is typed ("keys:" for key names), each answer
# taken before the next; level 5 is given up and the give-up accepted.
answers=(
  "keys:Escape|box:Return"
  "goto 7"
  "dreiköpfiger affe"
  490302270
  "der beste"
  elite
  fibonacci
)
for answer in "${answers[@]}"; do
  IFS='|' read -ra parts <<<"$answer"
  for part in "${parts[@]}"; do
    case $part in
      keys:*) read -ra names <<<"${part#keys:}" && keys "${names[@]}" ;;
      box:*) answer_box "${part#box:}" ;;
      *) type_text "$part" ;;
    esac
  done
  solved
done
levels_12_to_14

enter_name_and_end "Jörg"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
cmp "$WORK/run/H.score" "$TEST_DATA/after_game.H.score" || {
  cp "$WORK/run/H.score" "$OUT/H.score"
  fail "H.score differs from the expected bytes (kept in $OUT)"
}
log "exit status 0 and H.score holds Jörg first at level 15, byte for byte"
