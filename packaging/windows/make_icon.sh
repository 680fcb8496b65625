#!/usr/bin/env bash
# Makes packaging/windows/7down.ico from packaging/7down.svg, so the cross
# build needs no SVG renderer. Run it again when the SVG changes.
#   packaging/windows/make_icon.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/setup.sh"
ensure_packages "${ICON_PACKAGES[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 24 32 48 64 256)
pngs=()
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$here/../7down.svg"
  pngs+=("$work/$size.png")
done
# The small sizes as bitmaps (what older shells read), 256 as PNG.
icotool -c -o "$here/7down.ico" "${pngs[@]:0:5}" -r "$work/256.png"
