#!/usr/bin/env bash
# The idle menu under wine beside the native Linux game, in one run, both in
# Xvfb with openbox: frame pacing (median and p99 of the intervals between
# the frame waits, seen with strace on the main thread) and CPU (the game's
# threads, and under wine also the wineserver's; measured before strace
# attaches). Optional, not part of CI.
#   scripts/bench-windows.sh [seconds per window, 10 by default]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
source "$root/scripts/lib/xsession.sh"
source "$root/tests/windows/wine_lib.sh"
seconds=${1:-10}
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WINDOWS_BENCH_PACKAGES[@]}"
cd "$root"
exe=$root/build/windows/src/7down.exe
[ -x "$exe" ] || scripts/build-windows.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target 7down >/dev/null
native=$root/build/release/src/7down

work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && stop_pid "$game_pid"
  wine_stop
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
log() { printf '[bench-windows] %s\n' "$*" >&2; }

cpu_ns() {
  local pid
  for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null || true; done | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

# The game's window, once it is on the screen.
find_window() {
  local window
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^7Down$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { printf '%s\n' "$window"; return 0; }
    sleep 0.05
  done
  return 1
}

# measure <name> <syscall> <pattern> <main thread> [other pids counted for
# CPU]: "<name> <frames> <median ms> <p99 ms> <CPU %>" on standard output.
# pattern picks strace's lines of the frame wait.
measure() {
  local name=$1 call=$2 pattern=$3 main=$4
  shift 4
  local cpu0 cpu1 t0 t1
  # CPU first, untraced: strace's stops would cost the game time.
  t0=$(date +%s%N)
  cpu0=$(cpu_ns "$main" "$@")
  sleep "$seconds"
  cpu1=$(cpu_ns "$main" "$@")
  t1=$(date +%s%N)
  timeout "$seconds" strace -qq -ttt -e trace="$call" -p "$main" -o "$work/$name.trace" || true
  # Interval between the starts of successive waits, in ms.
  awk -v pattern="$pattern" '$0 ~ pattern { if (last) print ($1 - last) * 1000; last = $1 }' "$work/$name.trace" |
    sort -n >"$work/$name.intervals"
  local count
  count=$(wc -l <"$work/$name.intervals")
  [ "$count" -gt 10 ] || { log "$name: only $count frame waits seen"; exit 1; }
  awk -v name="$name" -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) -v n="$count" '
    { v[NR] = $1 }
    END {
      median = v[int((n + 1) / 2)]; p99 = v[int(n * 0.99 + 0.999)]
      printf "%-8s %8d %10.2f %8.2f %8.2f\n", name, n, median, p99, 100 * c / t
    }' "$work/$name.intervals"
}

x_session_start "$work/x"

log "native: $seconds s on the menu"
mkdir -p "$work/native"
(cd "$work/native" && exec "$native") >"$work/native.log" 2>&1 &
game_pid=$!
window=$(find_window) || { log "the native game opened no window"; exit 1; }
xdotool mousemove --window "$window" 360 85
sleep 2
# The frame wait is a ppoll on the X connection.
native_row=$(measure linux ppoll '^[0-9.]+ ppoll\\(' "$game_pid")
stop_pid "$game_pid"
game_pid=

log "wine: making the prefix, then $seconds s on the menu"
wine_prefix "$root/build/windows/bench-prefix"
mkdir -p "$work/wine"
(cd "$work/wine" && exec wine "$exe") >"$work/wine.log" 2>&1 &
game_pid=$!
window=$(find_window) || { log "the game opened no window under wine: $(cat "$work/wine.log")"; exit 1; }
# wine names the window's Linux process in _NET_WM_PID; its main thread
# runs the game's loop.
main=$(xdotool getwindowpid "$window")
xdotool mousemove --window "$window" 360 85
sleep 2
# Under wine a wait ends with the wineserver's 16-byte wake-up on the
# thread's wait pipe.
wine_row=$(measure wine read '^[0-9.]+ read\\([0-9]+, .*, 16\\) = 16$' "$main" "$WINESERVER_PID")
stop_pid "$main"
stop_pid "$game_pid"
game_pid=

printf '%-8s %8s %10s %8s %8s\n' "idle" "frames" "median ms" "p99 ms" "CPU %"
printf '%s\n%s\n' "$native_row" "$wine_row"
