# A private X server for the window tests, the screenshots and the benchmarks:
# Xvfb on a free display and, unless bare, openbox (so close requests and
# dialog focus behave as on a desktop), each stopped by its process id.
#   x_session_start [--bare] <log-dir>   exports DISPLAY; XVFB_PID, WM_PID
#   x_session_stop
# XVFB_SCREEN=<w>x<h>x<depth> sizes the screen (1024x768x24); XVFB_NORESET=1
# keeps the server's resources (xrdb -merge) when its last client leaves.
XVFB_PID=
WM_PID=

# stop_pid <pid>: TERM, up to 5 s to go, then KILL.
stop_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

x_session_start() {
  local bare=
  [ "${1:-}" = --bare ] && { bare=1; shift; }
  local dir=${1:?usage: x_session_start [--bare] <log-dir>}
  mkdir -p "$dir"
  rm -f "$dir/display"
  # -displayfd picks a free display number and writes it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" ${XVFB_NORESET:+-noreset} -nolisten tcp \
    3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start: $(tail -n 3 "$dir/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
  [ -n "$bare" ] && return 0
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  WM_PID=$!
  # openbox is ready once it owns the window manager selection.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not start on $DISPLAY: $(tail -n 3 "$dir/openbox.log")" >&2
  return 1
}

x_session_stop() {
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  WM_PID=
  XVFB_PID=
}
