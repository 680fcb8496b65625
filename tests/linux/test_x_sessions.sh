#!/usr/bin/env bash
# Every X session a test starts comes up on its first try, while others
# start beside it, are killed mid-start (SIGKILL, SIGTERM) or killed when
# up, on a busy machine; and each has a display of its own. A server that
# reset when its readiness probe left dropped openbox mid-handshake about
# once in a hundred starts here. A start that fails is tried again on
# another display, and one that never comes up leaves nothing running.
source "$(dirname "$0")/lib.sh"
window_test "$@"

# A window manager that fails its first start, or every start; the servers
# tried, by process id.
mkdir -p "$WORK/flaky-bin"
cat >"$WORK/flaky-bin/openbox" <<EOF
#!/usr/bin/env bash
echo "\$DISPLAY" >>"$WORK/wm-displays"
[ -e "$WORK/wm-works" ] || { touch "$WORK/wm-works"; echo "refused on purpose" >&2; exit 1; }
[ -e "$WORK/wm-never" ] && { echo "refused on purpose" >&2; exit 1; }
exec "$(command -v openbox)" "\$@"
EOF
cat >"$WORK/flaky-bin/Xvfb" <<EOF
#!/usr/bin/env bash
echo \$\$ >>"$WORK/xvfb-pids"
exec "$(command -v Xvfb)" "\$@"
EOF
chmod +x "$WORK/flaky-bin/openbox" "$WORK/flaky-bin/Xvfb"
PATH="$WORK/flaky-bin:$PATH" x_session_start "$WORK/flaky" 2>"$WORK/flaky.err" ||
  fail "no start after a failed one: $(cat "$WORK/flaky.err")"
[ "$X_SESSION_TRIES_TAKEN" = 2 ] || fail "started on try $X_SESSION_TRIES_TAKEN, not the second"
grep -q 'refused on purpose' "$WORK/flaky.err" || fail "the first try's reason not told: $(cat "$WORK/flaky.err")"
mapfile -t tried <"$WORK/wm-displays"
[ "${tried[0]}" != "${tried[1]}" ] || fail "tried again on the same display ${tried[0]}"
kill -0 "$(head -n1 "$WORK/xvfb-pids")" 2>/dev/null && fail "the failed try's server still runs"
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "no window manager on $DISPLAY"
x_session_stop
log "a window manager that failed: tried again on another display, the first server stopped"

touch "$WORK/wm-never"
: >"$WORK/xvfb-pids"
PATH="$WORK/flaky-bin:$PATH" x_session_start "$WORK/never" 2>"$WORK/never.err" &&
  fail "a start that never came up succeeded"
[ "$(grep -c 'refused on purpose' "$WORK/never.err")" = 3 ] || fail "not three tries' reasons: $(cat "$WORK/never.err")"
while read -r pid; do
  kill -0 "$pid" 2>/dev/null && fail "server $pid of a failed start still runs"
done <"$WORK/xvfb-pids"
[ -z "$XVFB_PID$WM_PID" ] || fail "a failed start left XVFB_PID=$XVFB_PID WM_PID=$WM_PID"
log "a window manager that never starts: three tries, each told, nothing left running"
rounds=${X_SESSIONS_ROUNDS:-20}
starters=16 victims=6

# Victims' servers come through a stand-in that kills the real one 0-400 ms
# after it starts: before, during or after openbox's start.
mkdir -p "$WORK/victim-bin"
real_xvfb=$(command -v Xvfb)
cat >"$WORK/victim-bin/Xvfb" <<EOF
#!/usr/bin/env bash
"$real_xvfb" "\$@" &
pid=\$!
trap 'kill -TERM \$pid 2>/dev/null' TERM
sleep "\$(printf '0.%03d' \$((RANDOM % 400)))"
kill -s "\$( ((RANDOM % 2)) && echo KILL || echo TERM)" "\$pid" 2>/dev/null
wait "\$pid"
EOF
chmod +x "$WORK/victim-bin/Xvfb"

# session <dir>: one start on the first try, a mark of its own on the root
# window read back after the others have started, then stopped, or its
# server killed. Prints "ok", or what went wrong.
session() {
  local dir=$1 mark=$$-$BASHPID-$RANDOM
  X_SESSION_TRIES=1 x_session_start "$dir" 2>"$dir.err" || { echo "start failed: $(cat "$dir.err")"; return; }
  xprop -root -f _SEVENDOWN_MARK 8s -set _SEVENDOWN_MARK "$mark" || { echo "no server on $DISPLAY"; x_session_stop; return; }
  sleep "$(printf '0.%03d' $((RANDOM % 300)))"
  local seen
  seen=$(xprop -root _SEVENDOWN_MARK 2>&1 || true)
  case $((RANDOM % 3)) in
  0) kill -KILL "$XVFB_PID" ;;
  1) kill -TERM "$XVFB_PID" ;;
  esac
  x_session_stop
  [ "$seen" = "_SEVENDOWN_MARK(STRING) = \"$mark\"" ] && echo ok || echo "$DISPLAY shared: $seen"
}
victim() {
  PATH="$WORK/victim-bin:$PATH" X_SESSION_TRIES=1 x_session_start "$1" 2>/dev/null && x_session_stop
  echo "done"
}

# Load beside it, stopped by process id.
burners=()
for _ in 1 2 3 4; do
  (while :; do :; done) &
  burners+=($!)
done
# Keeps the status the test ends with, for cleanup.
stop_burners() {
  local status=$?
  kill "${burners[@]}" 2>/dev/null || true
  return $status
}
trap 'stop_burners; cleanup' EXIT

results=$WORK/results
: >"$results"
for ((round = 1; round <= rounds; round++)); do
  pids=()
  for ((i = 0; i < starters; i++)); do
    session "$WORK/s$round-$i" >>"$results" &
    pids+=($!)
  done
  for ((i = 0; i < victims; i++)); do
    victim "$WORK/v$round-$i" >/dev/null &
    pids+=($!)
  done
  wait "${pids[@]}"
done
stop_burners

started=$((rounds * starters))
[ "$(grep -c . "$results")" = "$started" ] || fail "$(grep -c . "$results") of $started sessions reported"
if grep -v '^ok$' "$results" >"$OUT/failures.txt"; then
  fail "$(grep -c . "$OUT/failures.txt") of $started starts failed, the first: $(head -n1 "$OUT/failures.txt")"
fi
log "$started sessions up on their first try beside $((rounds * victims)) killed mid-start"
