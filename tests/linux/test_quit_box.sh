#!/usr/bin/env bash
# "Ende" asks "Wirklich beenden?" in the kit's own box: a second window
# captioned 7Down, transient for the game's and centred over it, with the
# warning icon, the text and the game's buttons. Escape answers Cancel and
# the game goes on, untouched by a click made on it meanwhile; Enter answers
# OK and the program ends with status 0, also with the pointer left over
# Abbrechen. The box is a dialog and offers no maximise or minimise button.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
start_game
focus_game

click_at 360 255                 # "Ende"
wait_box
box=$(box_id)
xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$WINDOW")" ||
  fail "the box is not transient for the game's window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
# A dialog, so that window managers treat it as one. wine calls only owned
# pop-ups dialogs, not a captioned window such as the box: on Windows it is
# an owned window, Windows' own kind of dialog.
type=$(xprop -id "$box" _NET_WM_WINDOW_TYPE)
on_wine || [[ $type =~ \ =\ _NET_WM_WINDOW_TYPE_DIALOG(,|$) ]] || fail "the box is no dialog: $type"
# wine gives the box the keyboard within the game's process and asks the
# window manager for nothing, so the X focus stays on the game's window;
# the keys below show the box has it.
on_wine || [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' $((box)))" ] ||
  fail "the box has no focus"
read -r gx gy gw gh <<<"$(box_geometry "$WINDOW")"
read -r bx by bw bh <<<"$(box_geometry "$box")"
dx=$((2 * bx + bw - 2 * gx - gw))
dy=$((2 * by + bh - 2 * gy - gh))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "box at $bx,$by ${bw}x$bh is not centred on $gx,$gy ${gw}x$gh"
hints=$(xprop -id "$box" WM_NORMAL_HINTS)
grep -q "minimum size: $bw by $bh" <<<"$hints" && grep -q "maximum size: $bw by $bh" <<<"$hints" ||
  fail "the box can be resized: $hints"
no_maximise "$box" "the box"
[ $((MOTIF_FUNCTIONS & 8)) = 0 ] && [ $((MOTIF_DECORATIONS & 32)) = 0 ] || fail "the box offers minimising: $MOTIF_TEXT"
log "a dialog ${bw}x$bh, focused, transient for the game's window and centred over it, no maximise or minimise"

file=$(box_shot confirm_box)
# The warning icon at 20,20 (32 px): amber triangle, dark "!".
[ "$(pixel "$file" 29 45)" = "245,180,0" ] || fail "no amber triangle: $(pixel "$file" 29 45)"
[ "$(pixel "$file" 36 36)" = "32,32,32" ] || fail "no dark mark: $(pixel "$file" 36 36)"
has_ink "$file" "$((bw - 88))x32+68+20" || fail "no text beside the icon"
# The buttons' row starts 53 px above the bottom. Just inside the top edge:
# OK's two outlines (it has the focus) and Abbrechen's one.
top=$((bh - 53))
read -ra row <<<"$(dark_columns "$file" $((top + 6)))"
[ ${#row[@]} -eq 8 ] || fail "not two buttons' outlines on row $((top + 6)): ${row[*]}"
[ $((row[1] - row[0])) -eq 1 ] && [ $((row[2] - row[0])) -eq 4 ] || fail "OK is not drawn focused: ${row[*]}"
[ $((row[7] - row[6])) -gt 4 ] || fail "Abbrechen is drawn focused: ${row[*]}"
log "warning icon, text, OK focused and Abbrechen"

xdotool key Tab
sleep 0.3
file=$(box_shot confirm_box_tab)
read -ra row <<<"$(dark_columns "$file" $((top + 6)))"
[ ${#row[@]} -eq 8 ] && [ $((row[1] - row[0])) -gt 4 ] && [ $((row[7] - row[6])) -eq 1 ] ||
  fail "Tab did not move the drawn focus to Abbrechen: ${row[*]}"
xdotool key Tab
log "Tab moves the focus, and it is drawn"

# A click on "Spielen", above the box, must not start a game; the box keeps
# the keyboard.
click_at 360 85
answer_box Escape
kill -0 "$GAME_PID" 2>/dev/null || fail "Escape ended the program"
sleep 0.3
file=$(shot menu_after_escape)
[ "$(pixel "$file" 232 170)" = "0,0,0" ] && [ "$(pixel "$file" 232 85)" = "0,0,0" ] ||
  fail "not on the menu after Escape"
log "Escape cancelled; the click on the game's window meanwhile did nothing"

# The pointer passing over Abbrechen only highlights it: Enter still
# answers the focus, OK.
click_at 360 255                 # "Ende"
wait_box
box=$(box_id)
read -ra row <<<"$(dark_columns "$(box_shot confirm_box_again)" $((top + 6)))"
# Under wine the first motion into a box just shown draws no hover, the next
# one does: a player's pointer crosses the box on its way to a button.
on_wine && xdotool mousemove --window "$box" 40 40 && sleep 0.2
xdotool mousemove --window "$box" $(((row[6] + row[7]) / 2)) $((top + 16))
sleep 0.3
file=$(box_shot confirm_box_hover)
read -ra row <<<"$(dark_columns "$file" $((top + 6)))"
[ ${#row[@]} -eq 10 ] && [ $((row[1] - row[0])) -eq 1 ] && [ $((row[2] - row[0])) -eq 4 ] &&
  [ $((row[7] - row[6])) -eq 1 ] && [ $((row[8] - row[7])) -gt 4 ] ||
  fail "not OK focused and Abbrechen hovered apart from it: ${row[*]}"
log "the pointer over Abbrechen draws it hovered, OK keeps the focus"
answer_box Return
wait_gone "after Enter on Wirklich beenden?"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
rows=$("$(dirname "$0")/scores.py" "$WORK/run/H.score")
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "H.score is not the ten default rows: $rows"
log "Enter answered OK: status 0, H.score written"
