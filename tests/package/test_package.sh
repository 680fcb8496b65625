#!/usr/bin/env bash
# The Debian package: built with cpack from this build tree, unpacked into a
# scratch root, checked for its files and dependencies and by lintian, and the
# installed game started once from its desktop launcher under Xvfb.
#   test_package.sh <build-dir> <output-dir>
BUILD_DIR=${1:?}
source "$(dirname "$0")/../linux/lib.sh"
window_test "$BUILD_DIR/src/7down" "$2"

(cd "$OUT" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" >"$OUT/cpack.log" 2>&1) || fail "cpack: $(tail -5 "$OUT/cpack.log")"
deb=$(ls "$OUT"/*.deb | head -n1)
[ -f "$deb" ] || fail "no .deb built"
log "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libfreetype libfontconfig fonts-liberation2; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
log "depends on: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'libdecor-0-plugin-1-cairo' <<<"$recommends" || fail "Recommends lacks the libdecor plugin: $recommends"
log "recommends: $recommends"

# Debian's own checker: no error, no warning and no pedantic tag; its notes
# are allowed, but for the hardening ones where the tree is built with
# Debian's hardening flags (the release preset; the debug tree's sanitizers
# are not).
lintian_status=0
lintian --pedantic -I --fail-on error,warning,pedantic "$deb" >"$OUT/lintian.log" 2>&1 || lintian_status=$?
tags=$(grep -E '^[EWP]: ' "$OUT/lintian.log" || true)
[ "$lintian_status" -eq 0 ] && [ -z "$tags" ] || fail "lintian (status $lintian_status): ${tags:-$(cat "$OUT/lintian.log")}"
if grep -qiE '^SEVENDOWN_HARDEN:[A-Z]*=(ON|1|TRUE|YES|Y)$' "$BUILD_DIR/CMakeCache.txt"; then
  hardening=$(grep -E '^I: .* hardening-' "$OUT/lintian.log" || true)
  [ -z "$hardening" ] || fail "built with SEVENDOWN_HARDEN, yet lintian says: $hardening"
  log "lintian --pedantic: no error, warning or pedantic tag, and no hardening note"
else
  log "lintian --pedantic: no error, warning or pedantic tag (hardening not checked: a tree without SEVENDOWN_HARDEN)"
fi

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
for file in usr/games/7down usr/libexec/7down/7down-launch usr/share/applications/7down.desktop \
  usr/share/icons/hicolor/scalable/apps/7down.svg usr/share/metainfo/7down.metainfo.xml \
  usr/share/doc/7down/copyright usr/share/doc/7down/changelog.gz usr/share/man/man6/7down.6.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
entry="$root/usr/share/applications/7down.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Name=7Down' "$entry" && grep -qx 'Categories=Game;LogicGame;' "$entry" && grep -q '^Comment\[de\]=' "$entry" ||
  fail "the desktop entry lacks its name, category or German comment"
grep -qx 'Exec=/usr/libexec/7down/7down-launch' "$entry" || fail "Exec is not the launcher: $(grep Exec "$entry")"
grep -q '^License: MIT$' "$root/usr/share/doc/7down/copyright" || fail "the copyright file names no MIT licence"
log "files, desktop entry, icon, copyright, changelog and manual page in place"

# What software centres list: valid AppStream, naming the entry the package
# installs, with both summaries and the window's pictures of docs/pictures/.
metainfo="$root/usr/share/metainfo/7down.metainfo.xml"
# Pedantic issues (a missing release, say) leave the status 0: its lines count.
appstream_status=0
appstreamcli validate --pedantic --no-net "$metainfo" >"$OUT/appstream.log" 2>&1 || appstream_status=$?
[ "$appstream_status" -eq 0 ] && ! grep -qE '^[EWIP]: ' "$OUT/appstream.log" ||
  fail "the AppStream entry does not validate cleanly: $(cat "$OUT/appstream.log")"
python3 - "$metainfo" "$root/usr/share/applications" "$(dirname "$0")/../../docs/pictures" <<'CHECK' || fail "the AppStream entry is incomplete"
import os, struct, sys, urllib.parse
import xml.etree.ElementTree as ET
metainfo, applications, pictures_dir = sys.argv[1:]
component = ET.parse(metainfo).getroot()
def lang(element, default=None):
    # xml:lang, whichever way the parser spells its namespace
    return next((v for k, v in element.attrib.items() if k.endswith("}lang")), default)
problems = []
launchables = [e.text for e in component.findall("launchable[@type='desktop-id']")]
if launchables != sorted(os.listdir(applications)):
    problems.append(f"launchable {launchables}, installed entries {sorted(os.listdir(applications))}")
summaries = {lang(e, "en"): (e.text or "").strip() for e in component.findall("summary")}
if not (summaries.get("en") and summaries.get("de")):
    problems.append(f"summaries: {summaries}")
if not [p for p in component.findall("description/p") if lang(p) is None and (p.text or "").strip()]:
    problems.append("no description")
if (component.findtext("metadata_license"), component.findtext("project_license")) != ("CC0-1.0", "MIT"):
    problems.append(f"licences: metadata {component.findtext('metadata_license')}, project {component.findtext('project_license')}")
shown = [urllib.parse.urlparse(i.text.strip()) for i in component.findall("screenshots/screenshot/image")]
def size(png):
    with open(os.path.join(pictures_dir, png), "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])
# The whole window at the game's own size; the folder also has it at twice
# that, and the boxes and lines the tests hold the kit's against.
pictures = sorted(f for f in os.listdir(pictures_dir) if f.endswith(".png") and size(f) == (720, 340))
if sorted(os.path.basename(u.path) for u in shown) != pictures or any(
        u.scheme != "https" or not u.path.endswith("/docs/pictures/" + os.path.basename(u.path)) for u in shown):
    problems.append(f"screenshots {[u.geturl() for u in shown]}, docs/pictures/ has {pictures}")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
CHECK
log "the AppStream entry validates and names $(basename "$(ls "$root"/usr/share/applications/*)")"

# The launcher makes the player's data folder and starts the game there.
start_display
export XDG_DATA_HOME="$WORK/data"
GAME="$root/usr/libexec/7down/7down-launch"
start_game
[ -d "$XDG_DATA_HOME/7down" ] || fail "the data folder was not made"
game_cwd=$(readlink "/proc/$GAME_PID/cwd")
[ "$game_cwd" = "$XDG_DATA_HOME/7down" ] || fail "the game runs in $game_cwd"
log "the installed game runs in \$XDG_DATA_HOME/7down"
