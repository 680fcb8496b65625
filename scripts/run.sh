#!/usr/bin/env bash
# Sets up, builds and starts 7Down (release build). "H.score" is kept in the
# directory you start it from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
cd "$root"
configure_and_build release
exec "$root/build/7down"
