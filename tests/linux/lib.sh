# shellcheck shell=bash
# Shared by the real-window tests: a private X server with a window manager,
# the game started in a scratch directory, everything stopped by process id.
#   source lib.sh; window_test <path/to/7down> <output-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"

# The sanitizer build's leak check would only report the system libraries'
# caches at exit; other sanitizer reports still end the program with 1.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The game's minute on a clock four times slower than the real one
# (src/kit/sdl/game_clock.h), so that a busy machine, and wine on it, still
# types a whole game within it; the frames keep their pace. A test of the
# clock itself sets 1 before it sources this.
export SEVENDOWN_CLOCK_SLOWDOWN=${SEVENDOWN_CLOCK_SLOWDOWN:-4}

# window_test <game> <output-dir>: the game under test, its output in
# <output-dir>/<script name>, a scratch directory in $WORK, removed at exit.
window_test() {
  GAME=$(readlink -f "${1:?usage: $0 path/to/7down output-dir}")
  local out_root=${2:?usage: $0 path/to/7down output-dir}
  TEST_NAME=$(basename "$0" .sh)
  OUT="$out_root/$TEST_NAME"
  rm -rf "$OUT"
  mkdir -p "$OUT"
  WORK=$(mktemp -d)
  GAME_PID=
  trap cleanup EXIT
}

# Under wine (tests/windows/run_window_test.sh) the game is 7down.exe, whose
# windows are wine's X windows.
on_wine() { [ -n "${SEVENDOWN_EXE:-}" ]; }

# Each line with the test's seconds so far: where a slow run's time went.
log() { printf '[%s %3d s] %s\n' "$TEST_NAME" "$SECONDS" "$*"; }
fail() {
  # On standard error: a fail inside $(...) ends only its subshell, whose
  # output the caller keeps, and then the test with it.
  log "FAIL: $*" >&2
  [ -n "$GAME_PID" ] && [ -n "${WINDOW:-}" ] && shot failure || true
  exit 1
}

cleanup() {
  local status=$?
  stop_pid "$GAME_PID"
  x_session_stop
  rm -rf "$WORK"
  [ $status -eq 0 ] && log "passed" || log "screenshots and logs kept in $OUT"
  exit $status
}

# start_display [bare]: bare, without a window manager.
start_display() {
  if [ "${1:-}" = bare ]; then
    x_session_start --bare "$OUT" || fail "no X server"
    log "display $DISPLAY without a window manager"
  else
    x_session_start "$OUT" || fail "no X server with a window manager"
    log "display $DISPLAY with openbox"
  fi
}

# start_game [command...]: the game in the scratch directory $WORK/run, its
# window in $WINDOW; started through the command if given (say, nohup).
start_game() {
  mkdir -p "$WORK/run"
  (cd "$WORK/run" && exec "$@" "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
  GAME_PID=$!
  WINDOW=
  for _ in $(seq 600); do
    # The first one made: a box may already be open beside it.
    WINDOW=$(xdotool search --pid "$GAME_PID" --name '^7Down$' 2>/dev/null | sort -n | head -n1 || true)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(cat "$OUT/game.stderr")"
    sleep 0.05
  done
  [ -n "$WINDOW" ] || fail "no window named 7Down"
  sleep 0.3  # first frames
}

# low_scores: a table of ten rows at level 0 for the next start. Without it
# the game makes ten rows at random levels 0-9, which can push a short run's
# row out of the ten.
low_scores() {
  mkdir -p "$WORK/run"
  python3 -c 'import struct, sys
sys.stdout.buffer.write(b"".join(struct.pack("<i", 5) + b"Kelvo" + struct.pack("<i", 0) for _ in range(10)))' >"$WORK/run/H.score"
}

# wait_exit: the game's exit status in $EXIT_STATUS.
wait_exit() {
  local pid=$GAME_PID
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
  GAME_PID=
}

# The waits below end as soon as what they wait for is there; their
# deadlines are for what never comes, roomy as a busy machine (and wine on
# it) may take seconds for a window or a box.

# import waits for ever on a window that has gone, as after a crash: bounded,
# so that a failure's picture cannot hang the test that reports it.
# A window not yet viewable (just mapped, on a busy machine) cannot be read
# yet: tried again while it is there, up to 30 s.
shot() {
  local deadline=$((SECONDS + 30))
  until timeout 10 import -window "$WINDOW" "$OUT/$1.png" 2>"$OUT/import.stderr"; do
    if [ "$SECONDS" -ge "$deadline" ] || ! xwininfo -id "$WINDOW" >/dev/null 2>&1; then
      cat "$OUT/import.stderr" >&2
      break
    fi
    sleep 0.2
  done
  echo "$OUT/$1.png"
}

pixel() {  # pixel file x y -> "r,g,b"
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# The game's windows: the main one and any message box, all captioned 7Down.
boxes_open() {
  local count
  count=$(wmctrl -l | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, "") } $0 == "7Down"' | wc -l)
  echo $((count - 1))
}

wait_box() {
  for _ in $(seq 600); do
    [ "$(boxes_open)" -ge 1 ] && { sleep 0.3; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while a box was expected"
    sleep 0.05
  done
  fail "no message box appeared"
}

# answer_box <key>: the box in front takes the key; wait until it is gone.
answer_box() {
  wait_box
  xdotool key "$1"
  for _ in $(seq 600); do
    [ "$(boxes_open)" -le 0 ] && { sleep 0.2; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "the message box stayed open after $1"
}

no_box() { [ "$(boxes_open)" -le 0 ] || fail "an unexpected message box is open ($1)"; }

# A player's pace: a few frames between keys, 60 ms; answered types slower
# when it tries again.
keys() { xdotool key --delay "${KEY_DELAY:-60}" "$@"; sleep 0.1; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.1; }

click_at() {
  xdotool mousemove --window "$WINDOW" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.15
}

# From the name entry: a name, Enter, "Zurück", "Ende", OK; the status in
# $EXIT_STATUS and the table in $ROWS ("name<TAB>level" lines).
# type_name <name>: on the name entry, a letter at a time, each shown
# before the next: a frame that reads a letter and Enter at once takes
# Enter first.
type_name() {
  local name=$1 i before
  for ((i = 0; i < ${#name}; i++)); do
    before=$(area_mark "$NAME_AREA")
    xdotool type "${name:i:1}"
    area_changes "$NAME_AREA" "$before" "the name did not show a typed letter"
  done
}

enter_name_and_end() {
  focus_game
  type_name "$1"
  TOP_MARK=$(top_mark)
  keys Return
  top_changes "for the score list"
  click_at 360 272               # "Zurück"
  top_changes "for the menu"
  click_at 360 255               # "Ende"
  answer_box Return
  wait_exit
  # shellcheck disable=SC2034  # read by the tests
  ROWS=$("$(dirname "${BASH_SOURCE[0]}")/scores.py" "$WORK/run/H.score")
}

focus_game() { xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true; sleep 0.1; }

# Where the play screen names the level (and the name entry the level
# reached), and the name entry's line, where the name shows as it is typed.
TOP_AREA=100%x28%+0+0
NAME_AREA=720x60+0+150
# area_mark <area>: that part of the window (WxH+X+Y), as a checksum.
area_mark() {
  local file
  file=$(shot area)
  convert "$file" -crop "$1" +repage -depth 8 rgb:- | md5sum
}
# area_changed <area> <mark> <seconds>: within that many seconds the area
# differs from the mark; what it shows then in AREA_MARK.
area_changed() {
  local deadline=$((SECONDS + $3))
  while :; do
    AREA_MARK=$(area_mark "$1")
    [ "$AREA_MARK" != "$2" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# area_changes <area> <mark> <what>: that within 30 s, or the test fails.
area_changes() { area_changed "$1" "$2" 30 || fail "$3"; }
top_mark() { area_mark "$TOP_AREA"; }
# top_changes <when>: within 30 s the top differs from TOP_MARK, which is
# then what it shows now.
top_changes() {
  area_changes "$TOP_AREA" "$TOP_MARK" "the top of the window did not change ($1)"
  TOP_MARK=$AREA_MARK
}

# solved: the level's answer has been taken, the next level (or the name
# entry) is on. The game throws away whatever is typed before it takes an
# answer, so the next level's keys wait for this; a busy machine takes the
# answer seconds later.
solved() {
  top_changes "after an answer"
  log "answer taken"
}

# answered <command...>: the command types an answer of arrow keys, again if
# the game has not taken it within 10 s, three times in all, each slower. The
# game reads an arrow as one hit a frame: on a busy machine frames can come
# further apart than the keys, and two arrows in one frame reach the game in
# its order, not the order typed. Keys before an answer do not keep it from
# counting, and the levels after the arrows' (2, 5 and 13) take stray arrows
# as nothing.
answered() {
  local try delays=(60 300 1000)
  for try in 0 1 2; do
    KEY_DELAY=${delays[try]} "$@"
    if area_changed "$TOP_AREA" "$TOP_MARK" 10; then
      TOP_MARK=$AREA_MARK
      [ "$try" = 0 ] && log "answer taken" || log "answer taken on try $((try + 1)), ${delays[try]} ms a key"
      return 0
    fi
  done
  fail "the top of the window did not change (after an answer of arrows typed three times)"
}
# levels_12_to_14: from level 12, its arrows, level 13's answer and level
# 14's End, the Wow message answered: the name entry is on.
levels_12_to_14() {
  no_box "after level 11"
  answered level_12
  type_text nichts
  solved
  keys End
  answer_box Return # "Wow, du hast das Spiel durchgespielt!"
  solved
  log "all fourteen levels solved, the Wow message answered"
}
level_4() {
  keys Up Up Down Down Left Right Left Right
  type_text ba
}

# play_from_menu: the game's window in front and "Spielen" clicked: level 1
# is on. start_playing [command...]: start_game with the command, then that.
play_from_menu() {
  focus_game
  click_at 360 85                # "Spielen"
  playing "after a click on Spielen"
}
# playing <when>: the play screen is on, which alone has the time bar at the
# bottom left, and TOP_MARK is what its top shows. A change of the top alone
# could be the menu's hover, drawn before the click was taken.
playing() {
  local scale=${SCALE:-1}
  pixel_becomes playing 0 $((339 * scale)) 0,0,0 || fail "no game on ($1)"
  TOP_MARK=$(top_mark)
}
start_playing() {
  start_game "$@"
  play_from_menu
}

# game_to_level_4 <name>: from the menu, a game given up on level 4 whose
# name goes into the table, and back on the menu.
# levels_1_to_3: from level 1, its answer and the next two's, each taken.
levels_1_to_3() {
  type_text 7
  keys Down                      # 1
  solved
  type_text 42                   # 2
  solved
  keys space space space space space space space space space space   # 3
  solved
}

# keypad_levels_1_to_4: levels 1 to 4 answered on the keypad, NumLock
# switched on and off between them by the caller's set_numlock <on|off>.
keypad_levels_1_to_4() {
  set_numlock on
  type_text 7
  keys KP_Down # the digit 2: level 1 stays unsolved
  set_numlock off
  answered keypad_level_1
  set_numlock on
  keys KP_Left KP_Down # 2: the digits 4 and 2
  solved
  keys space space space space space space space space space space # 3
  solved
  set_numlock off
  answered keypad_level_4
}
keypad_level_1() {
  type_text 7
  keys KP_Down
}
keypad_level_4() {
  keys KP_Up KP_Up KP_Down KP_Down KP_Left KP_Right KP_Left KP_Right
  type_text ba
}

# level_12: the fifteen arrows the level shows, read off its picture and
# pressed. The level's name can reach the screen a moment before its arrows.
level_12() {
  local arrows='' file presses=() i
  for _ in $(seq 100); do
    file=$(shot level12)
    arrows=$("$(dirname "$0")/read_arrows.py" "$file" 2>/dev/null) || arrows=
    [ ${#arrows} -eq 15 ] && break
    sleep 0.2
  done
  [ ${#arrows} -eq 15 ] || fail "read '$arrows' off level 12, not 15 arrows (see $file)"
  log "level 12 shows $arrows"
  for ((i = 0; i < 15; i++)); do
    case ${arrows:i:1} in
      "<") presses+=(Left) ;; "^") presses+=(Up) ;; ">") presses+=(Right) ;; v) presses+=(Down) ;;
    esac
  done
  keys "${presses[@]}"
}

game_to_level_4() {
  play_from_menu
  levels_1_to_3
  keys Escape
  answer_box Return              # "Wirklich aufgeben?" OK
  solved
  focus_game
  type_text "$1"
  keys Return                    # name entry -> score list
  click_at 360 272               # "Zurück"
}

# client_size <window>: its client area, "WxH".
client_size() {
  xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# size_becomes <window> <WxH>: within 30 s its client area is that size.
size_becomes() {
  local deadline=$((SECONDS + 30))
  until [ "$(client_size "$1")" = "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# The golden pictures, the ones the docs show among them.
PICTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../docs/pictures" && pwd)
# The score files the tests start from or hold a save against.
# shellcheck disable=SC2034  # read by the tests
TEST_DATA=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)

# same_picture <take> <name> <picture> [crop]: within 30 s a picture taken by
# the command <take> <name> (shot, box_shot, or a function of the test's
# that prints a PNG's path) is <picture> (a path, or a name in docs/pictures/)
# pixel for pixel, within the crop (WxH+X+Y) where given. A busy machine
# draws the frame the keys asked for a moment later; a wrong frame still
# fails, with the last picture taken.
same_picture() {
  local take=$1 name=$2 picture=$3 crop=${4:-} file differ=
  [ -f "$picture" ] || picture=$PICTURES/$picture
  local expected=$picture
  if [ -n "$crop" ]; then
    expected=$OUT/picture-crop.png
    convert "$picture" -crop "$crop" +repage "$expected"
  fi
  local deadline=$((SECONDS + 30))
  while :; do
    file=$("$take" "$name")
    local taken=$file
    if [ -n "$crop" ]; then
      taken=$OUT/shot-crop.png
      convert "$file" -crop "$crop" +repage "$taken"
    fi
    differ=$(compare -metric AE "$expected" "$taken" null: 2>&1) || true
    [ "$differ" = 0 ] && { log "$(basename "$picture"), pixel for pixel${crop:+ (within $crop)}"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.2
  done
  fail "$differ pixels differ from $(basename "$picture") (see $file)"
}

# pixel_becomes <name> <x> <y> <r,g,b>: within 30 s the window's pixel is
# that colour, in a picture named <name>.
pixel_becomes() {
  local file seen='' deadline=$((SECONDS + 30))
  while :; do
    file=$(shot "$1")
    seen=$(pixel "$file" "$2" "$3")
    [ "$seen" = "$4" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.2
  done
  echo "pixel ($2, $3) is $seen, not $4 (see $file)" >&2
  return 1
}

# --- Message boxes: found with wmctrl, looked at with import ---------------

# box_id: the open box's window (wmctrl's hex id), empty when none.
box_id() {
  local id
  for id in $(wmctrl -l | awk '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, "") } $0 == "7Down" { print id }'); do
    [ $((id)) -ne "$WINDOW" ] && { echo "$id"; return 0; }
  done
  return 0
}

# box_geometry <id>: "x y width height" of its client area on the screen.
box_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# box_shot <name>: the open box's client area as $OUT/<name>.png.
box_shot() {
  local id
  id=$(box_id)
  [ -n "$id" ] || fail "no box to take a picture of"
  timeout 10 import -window "$id" "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# dark_columns <file> <y>: the x of each dark pixel on row y.
dark_columns() {
  convert "$1" -crop "$(identify -format %w "$1")x1+0+$2" +repage -colorspace Gray -depth 8 txt:- |
    awk -F'[,:]' '!/^#/ && $0 ~ /gray\(/ { split($0, p, "gray\\("); if (p[2] + 0 < 128) printf "%s ", $1 } END { print "" }'
}

# has_ink <file> <width>x<height>+<x>+<y>: whether the area has a dark pixel.
has_ink() { [ "$(convert "$1" -crop "$2" -format '%[fx:minima.r<0.5]' info:)" = 1 ]; }

# wait_gone: the game has ended within 30 s; its status in $EXIT_STATUS.
wait_gone() {
  for _ in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game is still running ($1)"
  wait_exit
}

# --- The kit's error box, and the window manager's buttons -------------------

# answer_error_box <picture>: within 30 s the kit's error box is open, captioned
# 7Down, with the error icon and one focused OK, and its text starts with
# the line docs/pictures/<picture> shows, pixel for pixel. Enter answers it and
# the program ends with status 255.
answer_error_box() {
  local id='' file='' bw bh top row line width y matched=''
  for _ in $(seq 300); do
    id=$(box_id)
    # Another box may still be on its way out, and gone before its picture:
    # the error box has a red disc.
    file=$OUT/error_box.png
    if [ -n "$id" ] && timeout 10 import -window "$id" "$file" 2>/dev/null; then
      [ "$(pixel "$file" 36 24)" = "210,45,45" ] && break
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended without the error box: $(cat "$OUT/game.stderr")"
    file=
    sleep 0.1
  done
  [ -n "$file" ] || fail "no error box appeared"
  [ "$(pixel "$file" 36 36)" = "255,255,255" ] || fail "no white cross on the red disc: $(pixel "$file" 36 36)"
  read -r _ _ bw bh <<<"$(box_geometry "$id")"
  top=$((bh - 53))
  read -ra row <<<"$(dark_columns "$file" $((top + 6)))"
  [ ${#row[@]} -eq 6 ] || fail "not the one focused OK button on row $((top + 6)): ${row[*]}"
  # One line sits level with the icon, two or more start at its top.
  line="$PICTURES/$1"
  width=$(identify -format %w "$line")
  for y in 25 20; do
    convert "$file" -crop "${width}x21+68+$y" +repage -colorspace Gray "$OUT/error_line.png"
    [ "$(compare -metric AE "$line" "$OUT/error_line.png" null: 2>&1)" = 0 ] && matched=1 && break
  done
  [ -n "$matched" ] || fail "the box's first line is not the one in $1 (see $file)"
  log "the error box: icon, one OK, its first line as in $1 (${bw}x$bh)"
  xdotool key Return
  wait_gone "after Enter on the error box"
  [ "$EXIT_STATUS" = 255 ] || fail "exit status $EXIT_STATUS after the error box, not 255"
}

# motif_hints <window> <what>: its Motif hints' flags, functions and
# decorations in MOTIF_FLAGS, MOTIF_FUNCTIONS and MOTIF_DECORATIONS; a
# window without all five fields fails.
motif_hints() {
  local motif
  motif=$(xprop -id "$1" _MOTIF_WM_HINTS)
  local n='(0x[0-9a-f]+|[0-9]+)'
  [[ $motif =~ ^_MOTIF_WM_HINTS\([A-Z_]+\)\ =\ $n,\ $n,\ $n,\ $n,\ $n$ ]] ||
    fail "$2: no Motif hints: $motif"
  MOTIF_FLAGS=$((BASH_REMATCH[1]))
  MOTIF_FUNCTIONS=$((BASH_REMATCH[2]))
  MOTIF_DECORATIONS=$((BASH_REMATCH[3]))
  MOTIF_TEXT=$motif
}

# no_maximise <window> <what>: its Motif hints offer neither maximising nor
# resizing, and the window manager does not allow either.
no_maximise() {
  local actions
  motif_hints "$1" "$2"
  [ $((MOTIF_FLAGS & 3)) = 3 ] || fail "$2: Motif hints without functions and decorations: $MOTIF_TEXT"
  # functions: all 1, resize 2, maximise 16; decorations: all 1, resize 4, maximise 64.
  [ $((MOTIF_FUNCTIONS & 19)) = 0 ] || fail "$2: Motif functions offer resizing or maximising: $MOTIF_TEXT"
  [ $((MOTIF_DECORATIONS & 69)) = 0 ] || fail "$2: Motif decorations offer resizing or maximising: $MOTIF_TEXT"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  ! grep -Eq 'MAXIMIZE|_RESIZE' <<<"$actions" || fail "$2: the window manager allows: $actions"
}
