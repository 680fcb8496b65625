#!/usr/bin/env bash
# Serves build/web (scripts/build-web.sh makes it) on 127.0.0.1 and prints
# the address to open.
#   scripts/serve-web.sh [port]    port: 8000 unless given; 0 for any free one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build/web/index.html" ] || { echo "build/web is missing: run scripts/build-web.sh" >&2; exit 1; }
port=${1:-8000}
another="scripts/serve-web.sh <port> serves on another (0: any free one)"
[[ $port =~ ^[0-9]+$ ]] && [ "$port" -le 65535 ] || { echo "not a port: $port; $another" >&2; exit 1; }
exec python3 "$root/tests/web/serve.py" "$root/build/web" "$port" "$another"
