#!/usr/bin/env bash
# Runs a Windows program under wine in the tests' own prefix, with a
# wineserver of our own that is stopped by its process id afterwards.
#   wine_run.sh <prefix> --prepare        makes the prefix (Liberation Sans as
#                                         Arial in its Fonts folder)
#   wine_run.sh <prefix> <program.exe> [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
prefix=${1:?usage: $0 <prefix> --prepare | <program.exe> [arguments...]}
shift
[ "${1:-}" = --prepare ] && { wine_prefix_ready "$prefix"; exit 0; }
wine_prefix "$prefix"
status=0
wine "$@" || status=$?
wine_stop
exit "$status"
