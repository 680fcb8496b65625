#!/usr/bin/env bash
# Sets up, builds and starts 7Down (the release build; it needs a graphical
# desktop). "H.score" is kept in the directory you start it from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
# The presets are found from the clone's root; the game starts where we were.
(cd "$root" && configure_and_build release)
exec "$root/build/release/src/7down"
