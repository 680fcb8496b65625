#!/usr/bin/env bash
# A score file whose first name is 1 GiB long, loaded under a 1 GiB address
# space limit: running out of memory must be the kit's read error (status
# 255, the file named with the reason), not an abort, and the file stays as
# it was. A sanitizer build never throws std::bad_alloc, so this needs
# save_loop built without sanitizers (the "plain" preset); without it the
# test is skipped, and says so.
set -u
tool=${1:-}
dir=$2/memory-limit
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  echo "SKIPPED: no save_loop built without sanitizers (cmake --preset plain && cmake --build --preset plain," \
    "then configure with -DSEVENDOWN_PLAIN_SAVE_LOOP=build/plain/tests/save_loop)"
  exit 77
fi

rm -rf "$dir"
mkdir -p "$dir"
file=$dir/H.score
# The 1 GiB of name bytes are a hole: the file takes no room on disk.
length=$((1 << 30))
python3 - "$file" "$length" <<'PY'
import struct, sys
path, length = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(struct.pack("<i", length))
    f.seek(length, 1)
    f.write(struct.pack("<i", 7))
    for i in range(9):
        f.write(struct.pack("<i", 1) + b"k" + struct.pack("<i", i))
PY
before=$(stat -c '%s %Y %a' "$file")

status=0
(ulimit -v $((1 << 20)) && exec "$tool" check "$dir") >"$dir/stdout" 2>"$dir/stderr" || status=$?
expected='Error reading from stream ("H.score": Cannot allocate memory)'
ok=1
[ "$status" = 255 ] || { echo "exit status $status, not 255" >&2; ok=0; }
grep -qxF "$expected" "$dir/stderr" || { echo "stderr: $(cat "$dir/stderr")" >&2; ok=0; }
[ "$(stat -c '%s %Y %a' "$file")" = "$before" ] || { echo "the file changed" >&2; ok=0; }
rm -f "$file"
[ "$ok" = 1 ] || exit 1
echo "a 1 GiB name under a 1 GiB limit: status 255, '$expected', the file unchanged"
