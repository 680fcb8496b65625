#!/usr/bin/env bash
# 200 runs of the real program, each ended in order (SIGTERM: the scores are
# saved) and killed with SIGKILL a random moment later, often in the middle
# of the save. Every next start must load "H.score", and the file must be
# either the old table or the whole new one.
source "$(dirname "$0")/lib.sh"
window_test "$@"
RUNS=${SEVENDOWN_KILL_RUNS:-200}
start_display
mkdir -p "$WORK/run"
# Ten names of one level: every save turns their order round, so old and
# new differ in every byte of the names.
python3 - "$WORK/run/H.score" <<'PY'
import struct, sys
with open(sys.argv[1], "wb") as f:
    for name in "ABCDEFGHIJ":
        f.write(struct.pack("<i", 1) + name.encode() + struct.pack("<i", 5))
PY
reversed_table() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
records = [data[i:i + 9] for i in range(0, 90, 9)]
sys.stdout.buffer.write(b"".join(reversed(records)))
PY
}

kills=0 torn=0 old=0 new=0 strays=0
for run in $(seq "$RUNS"); do
  cp "$WORK/run/H.score" "$WORK/before"
  reversed_table "$WORK/before" >"$WORK/after"
  (cd "$WORK/run" && exec "$GAME" >/dev/null 2>"$OUT/game.stderr") &
  GAME_PID=$!
  # The window is there once the scores are loaded... or the load failed.
  for _ in $(seq 1500); do
    xdotool search --pid "$GAME_PID" --name '^7Down$' >/dev/null 2>&1 && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$GAME_PID" 2>/dev/null || { torn=$((torn + 1)); log "run $run: the start could not load H.score: $(cat "$OUT/game.stderr")"; GAME_PID=; continue; }
  sleep 0.2
  kill -TERM "$GAME_PID"
  sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$GAME_PID" 2>/dev/null && kills=$((kills + 1))
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
  if cmp -s "$WORK/run/H.score" "$WORK/before"; then
    old=$((old + 1))
  elif cmp -s "$WORK/run/H.score" "$WORK/after"; then
    new=$((new + 1))
  else
    torn=$((torn + 1))
    cp "$WORK/run/H.score" "$OUT/torn-$run.H.score"
    log "run $run: H.score is neither the old nor the new table"
  fi
  # A kill between creating the temporary file and the rename leaves it,
  # until the next save takes it away.
  if [ -e "$WORK/run/H.score.tmp" ]; then
    strays=$((strays + 1))
    rm -f "$WORK/run/H.score.tmp"
  fi
done
log "$RUNS runs, $kills killed by SIGKILL, files old $old, new $new, lost or torn $torn, stray temporary files $strays"
[ "$torn" = 0 ] || fail "$torn files lost or torn"
[ "$new" -gt 0 ] || fail "no save ever finished: the orderly end did not save"
