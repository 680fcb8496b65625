#!/usr/bin/env bash
# Builds the release configuration with the benchmarks, runs them, measures
# the real game under Xvfb with openbox (CPU on the menu and on a level,
# frame pacing, start-up, peak memory) and prints one table: each figure,
# its target and the reference beside it. The game's CPU is judged by its
# ratio to a loop that only sleeps 16 ms at a time, run beside it in the same
# window: what a wake costs differs from kernel to kernel, and the absolute
# figures are in the table too.
#   scripts/bench.sh [seconds per CPU window, 10 by default]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
source "$root/scripts/lib/xsession.sh"
window_seconds=${1:-10}
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cd "$root"
build=$root/build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" \
  --target 7down frame_bench frame_probe probe_report first_frame reference_loop sleep_loop >/dev/null
game=$build/src/7down
tools=$build/bench

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
log() { printf '[bench] %s\n' "$*" >&2; }

# --- In memory: Google Benchmark -------------------------------------------------
log "frame benchmarks (in memory, dummy video driver)"
"$tools/frame_bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 --benchmark_color=false >"$work/frame_bench.txt"
grep -E '_median|^-|^Benchmark' "$work/frame_bench.txt" >&2
figure() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' "$work/frame_bench.txt"; }

# --- Under Xvfb ---------------------------------------------------------------------
# Room for the window at twice its size.
XVFB_SCREEN=1920x1080x24 x_session_start "$work"

# The process's own CPU so far, in ns, all its threads.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
}
now_ns() { date +%s%N; }

# The floor: sleeping alone, measured over the same windows as the game.
"$tools/sleep_loop" &
sleep_pid=$!
pids+=("$sleep_pid")

# measure <pid> <prefix>: CPU share of one core over the window, as
# <prefix>_cpu, and the sleep loop's over the same window as
# <prefix>_floor_cpu; with the frame probe also presents, pixels and pacing.
measure() {
  local pid=$1 prefix=$2 probe=${3:-}
  local cpu0 cpu1 floor0 floor1 t0 t1 f0 f1 p0 p1 px0 px1 a0 a1
  if [ -n "$probe" ]; then
    read -r t0 f0 p0 px0 a0 < <("$tools/probe_report" now "$probe")
  else
    t0=$(now_ns)
  fi
  cpu0=$(cpu_ns "$pid")
  floor0=$(cpu_ns "$sleep_pid")
  sleep "$window_seconds"
  cpu1=$(cpu_ns "$pid")
  floor1=$(cpu_ns "$sleep_pid")
  if [ -n "$probe" ]; then
    read -r t1 f1 p1 px1 a1 < <("$tools/probe_report" now "$probe")
    read -r _ median p99 < <("$tools/probe_report" pacing "$probe" "$t0" "$t1")
    printf -v "${prefix}_presents" '%s' "$(awk -v n=$((p1 - p0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.1f", n / (t / 1e9) }')"
    printf -v "${prefix}_pixels" '%s' "$(awk -v n=$((px1 - px0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.0f", n / (t / 1e9) }')"
    printf -v "${prefix}_allocs" '%s' "$(awk -v n=$((a1 - a0)) -v f=$((f1 - f0)) 'BEGIN { printf "%.3f", n / f }')"
    printf -v "${prefix}_allocs_per_present" '%s' "$(awk -v n=$((a1 - a0)) -v p=$((p1 - p0)) 'BEGIN { printf "%.1f", p ? n / p : 0 }')"
    printf -v "${prefix}_fps" '%s' "$(awk -v n=$((f1 - f0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", n / (t / 1e9) }')"
    printf -v "${prefix}_median" '%s' "$median"
    printf -v "${prefix}_p99" '%s' "$p99"
  else
    t1=$(now_ns)
  fi
  printf -v "${prefix}_cpu" '%s' "$(awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / t }')"
  printf -v "${prefix}_floor_cpu" '%s' "$(awk -v c=$((floor1 - floor0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / t }')"
}

# game_window <log>: the window of the game just started in the background,
# in front, as $window.
game_window() {
  game_pid=$!
  pids+=("$game_pid")
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --pid "$game_pid" --name '^7Down$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { log "the game opened no window: $(cat "$1")"; exit 1; }
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}

log "the game: ${window_seconds} s on the menu, then on level 5"
mkdir -p "$work/run"
(cd "$work/run" && SEVENDOWN_PROBE_FILE="$work/probe" LD_PRELOAD="$tools/frame_probe.so" exec "$game") \
  >"$work/game.log" 2>&1 &
game_window "$work/game.log"
xdotool mousemove --window "$window" 360 85 # "Spielen" hovered
sleep 2
measure "$game_pid" menu "$work/probe"
xdotool click 1
sleep 0.3
# Levels 1 to 4 as a player solves them (keys as the real-window tests send them).
xdotool type --delay 60 7
xdotool key --delay 60 Down
xdotool type --delay 60 42
xdotool key --delay 60 space space space space space space space space space space
xdotool key --delay 60 Up Up Down Down Left Right Left Right
xdotool type --delay 60 ba
sleep 1
measure "$game_pid" level "$work/probe"
peak_rss_kb=$(awk '/^VmHWM:/ { print $2 }' /proc/"$game_pid"/status)
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

log "the game at twice its pixels (SEVENDOWN_SCALE=2): ${window_seconds} s on the menu"
(cd "$work/run" && SEVENDOWN_SCALE=2 exec "$game") >"$work/game2x.log" 2>&1 &
game_window "$work/game2x.log"
xdotool mousemove --window "$window" 720 170 # "Spielen" hovered
sleep 2
measure "$game_pid" menu2x
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

log "the reference loop: the menu redrawn and presented every frame by SDL's default renderer"
mkdir -p "$work/reference"
(cd "$work/reference" && exec "$tools/reference_loop") >"$work/reference.log" 2>&1 &
reference_pid=$!
pids+=("$reference_pid")
sleep 2
measure "$reference_pid" reference
kill "$reference_pid"
wait "$reference_pid" 2>/dev/null || true

log "start-up, exec to first frame on screen: one warm-up, then 10"
startups=()
for i in $(seq 0 10); do
  ms=$(cd "$work/run" && "$tools/first_frame" "$game")
  [ "$i" -gt 0 ] && startups+=("$ms")
done
startup_median=$(printf '%s\n' "${startups[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }')
startup_range="$(printf '%s\n' "${startups[@]}" | sort -n | head -n1)–$(printf '%s\n' "${startups[@]}" | sort -n | tail -n1)"

# --- The table ------------------------------------------------------------------------
calc() { awk "BEGIN { printf \"%.${2:-1}f\", $1 }"; }
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "MISSED"; }

clear_kit=$(figure "us clear/kit")
clear_sdl=$(figure "us clear/sdl_renderer")
level=$(figure "us repaint/level5")
menu=$(figure "us repaint/menu_hovered")
scores=$(figure "us repaint/score_list")
anew=$(figure "us reference_freetype_anew/level5")
textures=$(figure "us reference_sdl_glyph_textures/level5")
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

echo
echo "Machine: $(nproc) CPUs, $(lscpu | awk -F': *' '/^Model name/ { print $2; exit }'); $(uname -sr)"
echo
row "Figure" "Measured" "Target" "Reference" "Verdict"
row "---" "---:" "---" "---" "---"
row "Level 5 frame, drawn whole (median, in memory)" "$(calc "$level") µs" "≤ 120 µs" \
  "SDL renderer with a texture per glyph: $(calc "$textures") µs" "$(verdict "$level <= 120")"
row "Level 5 ÷ bare clear by the kit ($(calc "$clear_kit") µs)" "$(calc "$level / $clear_kit" 2)×" "≤ 4×" \
  "SDL_RenderClear: $(calc "$clear_sdl") µs" "$(verdict "$level <= 4 * $clear_kit")"
row "Glyphs rasterised anew ÷ level 5" "$(calc "$anew / $level")×" "≥ 10×" "FreeType anew: $(calc "$anew") µs" \
  "$(verdict "$anew >= 10 * $level")"
level2x=$(figure "us repaint_at_2x/level5")
lost=$(figure "us repaint_new_pixels/level5")
lost2x=$(figure "us repaint_new_pixels_at_2x/level5")
row "Level 5 frame at 2× (1440 × 680), drawn whole ÷ at 1×, same run" "$(calc "$level2x / $level" 2)×" "≤ 3×" \
  "$(calc "$level2x") µs against $(calc "$level") µs; on pixels made anew (every one set): $(calc "$lost2x") against $(calc "$lost") µs, $(calc "$lost2x / $lost" 2)×; the clear of every pixel $(calc "$(figure "us clear_at_2x/kit")") µs against $(calc "$clear_kit") µs; menu (hovered) at 2×: $(calc "$(figure "us repaint_at_2x/menu_hovered")") µs" \
  "$(verdict "$level2x <= 3 * $level")"
row "Menu (hovered) / score list, drawn whole" "$(calc "$menu") / $(calc "$scores") µs" "" \
  "texture per glyph: $(calc "$(figure "us reference_sdl_glyph_textures/menu_hovered")") / $(calc "$(figure "us reference_sdl_glyph_textures/score_list")") µs" ""
row "Frame unchanged: menu / level 5 / score list" \
  "$(calc "$(figure "us unchanged/menu_hovered")") / $(calc "$(figure "us unchanged/level5")") / $(calc "$(figure "us unchanged/score_list")") µs" \
  "" "nothing drawn or presented" ""
row "A 100 000-character name: name entry / score list, unchanged" \
  "$(calc "$(figure "us unchanged/name_entry_long_name")") / $(calc "$(figure "us unchanged/score_list_long_name")") µs" "" \
  "drawn whole: $(calc "$(figure "us repaint/name_entry_long_name")") / $(calc "$(figure "us repaint/score_list_long_name")") µs; with a short name: $(calc "$(figure "us repaint/name_entry")") / $(calc "$scores") µs" ""
row "Level 5, the time bar moved" "$(calc "$(figure "us time_bar_moved/level5")") µs" "" "only the bar drawn and presented" ""
# measure() set these figures by name (printf -v).
# shellcheck disable=SC2154
{
  # As a ratio to sleeping alone: the targets 0.5 % and 1.5 % were set where
  # the sleep loop cost 0.26 %.
  row "CPU on the menu (${window_seconds} s, Xvfb) ÷ a bare 16 ms sleep loop beside it" \
    "$(calc "$menu_cpu / $menu_floor_cpu" 2)× ($(calc "$menu_cpu" 3) % ÷ $(calc "$menu_floor_cpu" 3) %)" "≤ 2×" \
    "reference loop: $(calc "$reference_cpu" 1) %" "$(verdict "$menu_cpu <= 2 * $menu_floor_cpu")"
  row "CPU on the menu at 2× ÷ at 1× (${window_seconds} s each, Xvfb)" "$(calc "$menu2x_cpu / $menu_cpu" 2)×" "≤ 1.5×" \
    "$(calc "$menu2x_cpu" 3) % against $(calc "$menu_cpu" 3) %" "$(verdict "$menu2x_cpu <= 1.5 * $menu_cpu")"
  row "CPU on level 5 (${window_seconds} s, Xvfb) ÷ a bare 16 ms sleep loop beside it" \
    "$(calc "$level_cpu / $level_floor_cpu" 2)× ($(calc "$level_cpu" 3) % ÷ $(calc "$level_floor_cpu" 3) %)" "≤ 6×" \
    "$(calc "$level_presents") presents/s, $(calc "$level_pixels / 1000") kpx/s" "$(verdict "$level_cpu <= 6 * $level_floor_cpu")"
  row "Reference loop ÷ menu / ÷ level 5" "$(calc "$reference_cpu / $menu_cpu" 0)× / $(calc "$reference_cpu / $level_cpu" 0)×" \
    "≥ 20×" "menu: $(calc "$menu_presents") presents/s" \
    "$(verdict "$reference_cpu >= 20 * $menu_cpu && $reference_cpu >= 20 * $level_cpu")"
  row "Frame interval, level 5: median / p99" "$level_median / $level_p99 ms" "16.0 ± 0.2 / ≤ 17 ms" \
    "menu: $menu_median / $menu_p99 ms; $level_fps frames/s" \
    "$(verdict "$level_median >= 15.8 && $level_median <= 16.2 && $level_p99 <= 17 && $menu_median >= 15.8 && $menu_median <= 16.2 && $menu_p99 <= 17")"
  row "Start-up, exec to first frame (median of 10)" "$startup_median ms" "≤ 100 ms" "range $startup_range ms" \
    "$(verdict "$startup_median <= 100")"
  row "Peak resident set" "$(calc "$peak_rss_kb / 1024") MB" "≤ 30 MB" "" "$(verdict "$peak_rss_kb <= 30 * 1024")"
  row "Heap allocations per frame, the real program under Xvfb: menu / level 5" "$menu_allocs / $level_allocs" "" \
    "$level_allocs_per_present per present on level 5; counted by the preloaded probe, all threads" ""
}
if [ -n "$(figure "allocs total")" ]; then
  kit_allocs=$(figure "allocs time_bar_moved_in_kit/level5")
  for name in menu_hovered level5 score_list name_entry; do
    kit_allocs=$(calc "$kit_allocs + $(figure "allocs unchanged_in_kit/$name") + $(figure "allocs repaint_in_kit/$name")" 2)
  done
  row "Heap allocations per steady frame: menu / level 5 / level 5 with the bar moving / level 12 / score list / name entry" \
    "$(calc "$(figure "allocs unchanged/menu_hovered")" 2) / $(calc "$(figure "allocs unchanged/level5")" 2) / $(calc "$(figure "allocs time_bar_moved/level5")" 2) / $(calc "$(figure "allocs unchanged/level12")" 2) / $(calc "$(figure "allocs unchanged/score_list")" 2) / $(calc "$(figure "allocs unchanged/name_entry")" 2)" \
    "0" "all $(calc "$(figure "allocs screens")" 0) screens (menu, levels 1–14, score list, name entry, with a 100 000-character name), also drawn whole: $(calc "$(figure "allocs total")" 2) a frame in all; of them in the kit: $kit_allocs" \
    "$(verdict "$(figure "allocs total") == 0")"
  games=$(figure "soak games")
  grown=$(calc "$(figure "soak live_at_end") - $(figure "soak live_after_first_game")" 0)
  row "Live heap over an hour of frames (fake kit)" \
    "+$grown B over $(calc "$games - 1" 0) games" "no growth" \
    "$(calc "$grown / ($games - 1)" 0) B a game: its score row; $(calc "$(figure "soak idle_spans_grown")" 0) of $(calc "$(figure "soak idle_spans")" 0) idle stretches grew" \
    "$(verdict "$(figure "soak idle_spans_grown") == 0 && $grown / ($games - 1) <= 64")"
fi
