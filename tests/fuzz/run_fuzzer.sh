#!/usr/bin/env bash
# Runs the score-file fuzzer for a bounded time from the seed corpus and
# prints its figures: executions, corpus size, crashes.
#   run_fuzzer.sh <fuzzer> <seed-corpus> <output-dir> [seconds]
set -euo pipefail
fuzzer=$1 seeds=$2 out=$3 seconds=${4:-${SEVENDOWN_FUZZ_SECONDS:-120}}
rm -rf "$out"
mkdir -p "$out/corpus" "$out/crashes"
status=0
"$fuzzer" "$out/corpus" "$seeds" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$out/crashes/" >"$out/fuzz.log" 2>&1 || status=$?
runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$out/fuzz.log")
crashes=$(find "$out/crashes" -type f | wc -l)
corpus=$(find "$out/corpus" -type f | wc -l)
echo "load_scores_fuzz: ${runs:-?} executions in ${seconds} s, corpus ${corpus} files, crashes ${crashes}"
if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
  tail -n 40 "$out/fuzz.log"
  exit 1
fi
