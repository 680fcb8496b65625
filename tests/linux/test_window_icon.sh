#!/usr/bin/env bash
# The game's window carries the game's icon for the task bar and the window
# switcher: _NET_WM_ICON holds the 16, 32, 48 and 64 px images of
# packaging/windows/7down.ico, pixel for pixel as ImageMagick reads them
# from it. Under wine, the exe's own icon in Windows' two sizes, 16 and 32
# px, each the .ico's image as it is.
source "$(dirname "$0")/lib.sh"
window_test "$@"
icon="$(dirname "$0")/../../packaging/windows/7down.ico"
start_display
start_game

xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$OUT/net_wm_icon.txt" ||
  fail "xprop could not read the window"
grep -q '^_NET_WM_ICON = [0-9]' "$OUT/net_wm_icon.txt" || fail "no _NET_WM_ICON: $(head -c 200 "$OUT/net_wm_icon.txt")"
# The .ico's images by index: 0 is 16 px, 2 32, 3 48, 4 64.
for index in 0 2 3 4; do
  convert "${icon}[$index]" -depth 8 "rgba:$OUT/icon$index.rgba" || fail "ImageMagick cannot read image $index of $icon"
done
report=$(python3 - "$OUT/net_wm_icon.txt" "$OUT" <<'PY'
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
images, at = {}, 0
while at + 2 <= len(values):
    w, h = values[at], values[at + 1]
    images[(w, h)] = values[at + 2:at + 2 + w * h]
    at += 2 + w * h
if at != len(values):
    sys.exit("the property does not end after its last image")
print("sizes " + " ".join("%dx%d" % size for size in sorted(images)))
for index, size in ((0, 16), (2, 32), (3, 48), (4, 64)):
    got = images.get((size, size))
    if got is None:
        continue
    raw = open("%s/icon%d.rgba" % (sys.argv[2], index), "rb").read()
    want = [a << 24 | r << 16 | g << 8 | b for r, g, b, a in zip(raw[0::4], raw[1::4], raw[2::4], raw[3::4])]
    differing = [i for i in range(len(want)) if got[i] != want[i]]
    opaque = sum(1 for p in got if p >> 24 == 255)
    print("%d px: %d of %d pixels differ, %d opaque%s" % (size, len(differing), len(want), opaque,
          "" if not differing else ", first at %d,%d: %08x, not %08x" % (
              differing[0] % size, differing[0] // size, got[differing[0]], want[differing[0]])))
PY
) || fail "cannot read _NET_WM_ICON: $report"
log "$report"
sizes=(16 32 48 64)
on_wine && sizes=(16 32)
if on_wine; then
  grep -qx 'sizes 16x16 32x32' <<<"$report" || fail "not Windows' two sizes: $report"
else
  grep -qx 'sizes 16x16 32x32 48x48 64x64' <<<"$report" || fail "not the four sizes: $report"
fi
for size in "${sizes[@]}"; do
  grep -Eq "^$size px: 0 of $((size * size)) pixels differ, [1-9][0-9]* opaque$" <<<"$report" ||
    fail "the $size px image is not the icon's: $(grep "^$size px" <<<"$report")"
done
log "the window's icon is 7down.ico's in ${sizes[*]} px"
