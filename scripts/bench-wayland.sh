#!/usr/bin/env bash
# The idle menu's CPU and the game's peak resident set on Wayland beside X11,
# in one run: the release game (the bench preset) on the menu with "Spielen"
# hovered, first under Xvfb with openbox, then under weston (its X11 back end
# and pixman, in a private Xvfb; scripts/lib/wayland_session.sh) with
# SDL_VIDEODRIVER=wayland, for the same number of seconds each. On Wayland
# the compositor's own CPU over the same seconds is told beside the game's.
#   scripts/bench-wayland.sh [seconds]   (10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
source "$root/scripts/lib/wayland_session.sh"
seconds=${1:-10}
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cd "$root"
configure_and_build bench >/dev/null
game=$root/build/bench/src/7down
work=$(mktemp -d)
game_pid=
finish() {
  stop_pid "$game_pid"
  wayland_session_stop
  x_session_stop
  rm -rf "$work"
}
trap finish EXIT

ticks_per_second=$(getconf CLK_TCK)
# cpu_ticks <pid>: its user and system time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# on_menu <what> <pointer command...>: the game started, "Spielen" hovered
# through the command, then measured: "<cpu %> <peak RSS MB>" in FIGURES and
# the compositor's CPU % over the same seconds in COMPOSITOR (where
# WESTON_PID is set).
on_menu() {
  local what=$1
  shift
  mkdir -p "$work/$what"
  (cd "$work/$what" && exec "$game") >"$work/$what.log" 2>&1 &
  game_pid=$!
  # Its first frames, and SDL's start (GL's on Wayland), before the window.
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended on $what: $(cat "$work/$what.log")" >&2; exit 1; }
    sleep 0.05
  done
  "$@"
  sleep 2
  local start_game start_weston=0 start_time end_time
  start_game=$(cpu_ticks "$game_pid")
  [ -n "$WESTON_PID" ] && start_weston=$(cpu_ticks "$WESTON_PID")
  start_time=$(date +%s%N)
  sleep "$seconds"
  end_time=$(date +%s%N)
  local game_used weston_used=0 span
  game_used=$(($(cpu_ticks "$game_pid") - start_game))
  [ -n "$WESTON_PID" ] && weston_used=$(($(cpu_ticks "$WESTON_PID") - start_weston))
  span=$((end_time - start_time))
  FIGURES="$(awk -v t="$game_used" -v hz="$ticks_per_second" -v ns="$span" 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }') $(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status")"
  COMPOSITOR=$(awk -v t="$weston_used" -v hz="$ticks_per_second" -v ns="$span" 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }')
  THREADS=$(ls "/proc/$game_pid/task" | wc -l)
  stop_pid "$game_pid"
  game_pid=
}

x_session_start "$work/x11"
hover_x11() {
  local window
  window=$(xdotool search --pid "$game_pid" --name '^7Down$' | head -n1)
  xdotool mousemove --window "$window" 360 85
}
on_menu x11 hover_x11
read -r x11_cpu x11_rss <<<"$FIGURES"
x11_threads=$THREADS
x_session_stop

wayland_session_start "$work/wayland" 1
hover_wayland() {
  # Where weston put the window: its client area, white, found on black.
  local area x y
  area=$(import -window root png:- | convert - -fill black +opaque white -morphology Erode Square:5 -trim \
    -format '%[fx:w+10] %[fx:h+10] %[fx:page.x-5] %[fx:page.y-5]' info:)
  read -r _ _ x y <<<"$area"
  xdotool mousemove $((x + 360)) $((y + 85))
  sleep 0.2
  xdotool mousemove 2 2
}
SDL_VIDEODRIVER=wayland on_menu wayland hover_wayland
read -r wayland_cpu wayland_rss <<<"$FIGURES"
wayland_threads=$THREADS

echo "| Idle menu, ${seconds} s | X11 (Xvfb, openbox) | Wayland (weston, pixman, in Xvfb) |"
echo "| --- | ---: | ---: |"
echo "| The game's CPU | $x11_cpu % | $wayland_cpu % |"
echo "| The compositor's CPU meanwhile | | $COMPOSITOR % |"
echo "| The game's peak resident set | $x11_rss MB | $wayland_rss MB |"
echo "| The game's threads | $x11_threads | $wayland_threads |"
