#!/usr/bin/env bash
# Serves build/web (scripts/build-web.sh makes it) on 127.0.0.1 and prints
# the address to open. For working on the page, the app's service worker is
# not served (one that removes it is), so that every reload runs the build
# as it is now; with --app the page is served as it is installed, worker and
# all.
#   scripts/serve-web.sh [--app] [port]    port: 8000 unless given; 0 for any free one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build/web/index.html" ] || { echo "build/web is missing: run scripts/build-web.sh" >&2; exit 1; }
mode=--dev
if [ "${1:-}" = --app ]; then
  mode=
  shift
fi
port=${1:-8000}
another="scripts/serve-web.sh <port> serves on another (0: any free one)"
[[ $port =~ ^[0-9]+$ ]] && [ "$port" -le 65535 ] || { echo "not a port: $port; $another" >&2; exit 1; }
exec python3 "$root/tests/web/serve.py" ${mode:+"$mode"} "$root/build/web" "$port" "$another"
