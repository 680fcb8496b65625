#!/usr/bin/env bash
# Runs a Windows program under wine in the tests' own prefix, with a
# wineserver of our own that is stopped by its process id afterwards.
#   wine_run.sh <prefix> --prepare [slots]  makes the prefix (Liberation Sans
#                                           as Arial in its Fonts folder), or
#                                           each slot's, side by side
#   wine_run.sh <prefix> <program.exe> [arguments...]   in this test's slot's
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
prefix=${1:?usage: $0 <prefix> --prepare | <program.exe> [arguments...]}
shift
if [ "${1:-}" = --prepare ]; then
  slots=${2:-}
  [ -n "$slots" ] || { wine_prefix_ready "$prefix"; exit 0; }
  pids=()
  for ((slot = 1; slot <= slots; slot++)); do
    (wine_prefix_ready "$prefix-$slot") &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  exit "$status"
fi
wine_prefix "$(wine_pool_prefix "$prefix")"
status=0
wine "$@" || status=$?
wine_stop
exit "$status"
