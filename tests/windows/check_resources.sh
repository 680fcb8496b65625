#!/usr/bin/env bash
# 7down.exe carries the game's icon (every size of packaging's .ico), its
# version information, with the German description intact, and the manifest
# the loader reads: DPI-aware per monitor (v2), with the older systems'
# fallback, so that Windows never stretches the game.
#   check_resources.sh <7down.exe> <7down.ico> <version>
set -euo pipefail
exe=${1:?usage: $0 <7down.exe> <7down.ico> <version>}
ico=${2:?} version=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Each image of an icon file as "size checksum", so the exe's icon (which
# wrestool lays out anew) compares with the checked-in one by its pictures.
images() {
  local dir=$work/$1
  mkdir "$dir" && icotool -x -o "$dir" "$2" && (cd "$dir" && md5sum ./* | sed -E 's|  \./[^_]*_[0-9]+_| |')
}
wrestool -x -t14 -o "$work/exe.ico" "$exe" 2>"$work/err" || true
if [ ! -s "$work/exe.ico" ]; then
  echo "FAIL: no icon in $exe $(cat "$work/err")"
  status=1
elif ! diff <(images want "$ico") <(images got "$work/exe.ico") >"$work/diff"; then
  echo "FAIL: the exe's icon is not $ico:"
  cat "$work/diff"
  status=1
else
  echo "icon: $(images again "$ico" | wc -l) sizes, as in $ico"
fi

wrestool -x --raw -t16 -o "$work/version.bin" "$exe" 2>/dev/null || true
python3 - "$work/version.bin" "$version" <<'PY' || status=1
import struct, sys
path, version = sys.argv[1], sys.argv[2]
try:
    blob = open(path, 'rb').read()
except OSError:
    blob = b''
if not blob:
    sys.exit('FAIL: no version information')
failures = []
# VS_FIXEDFILEINFO: signature, structure version, then the file version.
at = blob.find(struct.pack('<I', 0xFEEF04BD))
parts = [int(p) for p in version.split('.')] + [0, 0, 0]
if at < 0:
    failures.append('no fixed file info')
else:
    ms, ls = struct.unpack_from('<II', blob, at + 8)
    got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    if got != tuple(parts[:4]):
        failures.append(f'file version {got}, expected {tuple(parts[:4])}')
# The string table: every key followed by its value (NUL-separated UTF-16).
words = [w for w in blob.decode('utf-16-le', 'replace').split('\0') if w]
# A key's word begins with its entry's binary header; its value is the next word.
def value(key):
    found = [i for i, w in enumerate(words[:-1]) if w.endswith(key)]
    return words[found[0] + 1] if found else None
expected = {'FileVersion': version, 'ProductVersion': version, 'ProductName': '7Down',
            'OriginalFilename': '7down.exe', 'FileDescription': '7Down - ein Rätselspiel'}
for key, want in expected.items():
    got = value(key)
    if got != want:
        failures.append(f'{key} is {got!r}, expected {want!r}')
if failures:
    print('FAIL: ' + '; '.join(failures))
    sys.exit(1)
print('version information: ' + ', '.join(f'{k}={value(k)}' for k in expected))
PY

wrestool -x --raw -t24 -n1 -o "$work/manifest.xml" "$exe" 2>/dev/null || true
python3 - "$work/manifest.xml" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError) as error:
    sys.exit(f'FAIL: no manifest (resource 24, number 1) that parses: {error}')
settings = {'{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware': None,
            '{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness': None}
# Only where the loader looks: assembly/application/windowsSettings.
path = '{urn:schemas-microsoft-com:asm.v3}application/{urn:schemas-microsoft-com:asm.v3}windowsSettings'
for element in root.findall(path + '/*'):
    if element.tag in settings:
        settings[element.tag] = (element.text or '').strip()
aware, awareness = settings.values()
failures = []
# The first value the system knows wins: v2 must come first.
first = [v.strip() for v in (awareness or '').split(',')][0]
if first.lower() != 'permonitorv2':
    failures.append(f'dpiAwareness {awareness!r} does not begin with PerMonitorV2')
if (aware or '').lower() not in ('true/pm', 'per monitor'):
    failures.append(f'dpiAware {aware!r}: before Windows 10 1703 the game would not be aware per monitor')
if failures:
    print('FAIL: manifest: ' + '; '.join(failures))
    sys.exit(1)
print(f'manifest: dpiAwareness={awareness}, dpiAware={aware}')
PY
exit $status
