#!/usr/bin/env bash
# A save under an address space limit. The table holds a name of 300 million
# characters: the load's own peak is measured first, and the save must fit
# in that and 16 MiB more (it writes the rows it holds without copying the
# names again, and hands its bytes on as they come). A new name
# that another copy put in the file meanwhile, too long to read into what is
# left, is the kit's write error (status 255, the reason named) and the file
# stays as that copy left it. A sanitizer build never throws std::bad_alloc,
# so this needs save_loop built without sanitizers (the "plain" preset);
# without it the test is skipped, and says so.
set -u
tool=${1:-}
dir=$2/memory-limit-save
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  echo "SKIPPED: no save_loop built without sanitizers (cmake --preset plain && cmake --build --preset plain," \
    "then configure with -DSEVENDOWN_PLAIN_SAVE_LOOP=build/plain/tests/save_loop)"
  exit 77
fi

# table <file> <length of the first name>: that name's bytes are a hole, so
# the file takes no room on disk.
table() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
path, length = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(struct.pack("<i", length))
    f.seek(length, 1)
    f.write(struct.pack("<i", 7))
    for i in range(9):
        f.write(struct.pack("<i", 1) + b"k" + struct.pack("<i", i))
PY
}

rm -rf "$dir"
mkdir -p "$dir"
ok=1
length=300000000

table "$dir/H.score" "$length"
if ! load_kib=$("$tool" peak "$dir"); then
  echo "the table did not load" >&2
  exit 1
fi
limit_kib=$((load_kib + 16 * 1024))
echo "loading the table took $((load_kib / 1024)) MiB of address space; the save gets $((limit_kib / 1024)) MiB"
status=0
(ulimit -v "$limit_kib" && exec "$tool" once "$dir") >"$dir/stdout" 2>"$dir/stderr" || status=$?
if [ "$status" != 0 ]; then
  echo "the save of the long name under $((limit_kib / 1024)) MiB: status $status, stderr:" \
    "$(tail -c 300 "$dir/stderr")" >&2
  ok=0
else
  # The loop's row (level 1000) first, the long name kept, the lowest "k" row gone.
  levels=$("$tool" levels "$dir" | tr '\n' ' ')
  [ "$levels" = "1000 8 7 7 6 5 4 3 2 1 " ] || { echo "levels after the save: $levels" >&2; ok=0; }
  [ "$(stat -c %s "$dir/H.score")" -gt "$length" ] || { echo "the long name is gone" >&2; ok=0; }
  [ "$ok" = 1 ] && echo "a 300-million-character name saved under $((limit_kib / 1024)) MiB: status 0, the table as expected"
fi

# Another copy's file with a new long name, swapped in between load and save.
rm -rf "$dir" && mkdir -p "$dir"
table "$dir/H.score" 5
table "$dir/other" "$length"
cp "$dir/other" "$dir/expected"
status=0
(ulimit -v $((400 * 1024)) && exec "$tool" swap "$dir" "$dir/other") >"$dir/stdout" 2>"$dir/stderr" || status=$?
expected='Error writing to stream ("H.score": Cannot allocate memory)'
[ "$status" = 255 ] || { echo "a new long name under 400 MB: status $status, not 255" >&2; ok=0; }
grep -qxF "$expected" "$dir/stderr" || { echo "stderr: $(tail -c 300 "$dir/stderr")" >&2; ok=0; }
cmp -s "$dir/H.score" "$dir/expected" || { echo "the other copy's file changed" >&2; ok=0; }
[ "$(ls "$dir")" = "$(printf 'H.score\nexpected\nstderr\nstdout')" ] || { echo "left beside it: $(ls "$dir")" >&2; ok=0; }
rm -rf "$dir"
[ "$ok" = 1 ] || exit 1
echo "a new long name too long for what is left: status 255, '$expected', the file as the other copy left it"
