# shellcheck shell=bash
# A private X server for the window tests, the screenshots and the benchmarks:
# Xvfb on a free display and, unless bare, openbox (so close requests and
# dialog focus behave as on a desktop), each stopped by its process id.
#   x_session_start [--bare] <log-dir>   exports DISPLAY; XVFB_PID, WM_PID;
#                                        X_SESSION_TRIES_TAKEN
#   x_session_stop
# XVFB_SCREEN=<w>x<h>x<depth> sizes the screen (1024x768x24). A start that
# fails is stopped and tried again on another display, X_SESSION_TRIES times
# in all (3), before it fails with every try's reason.
XVFB_PID=
WM_PID=
X_SESSION_TRIES_TAKEN=0

# stop_pid <pid>: TERM, up to 5 s to go, then KILL; returns once it has gone.
stop_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# x_session_try <bare> <dir>: one start; on failure the reason in
# X_SESSION_REASON and whatever of it runs still in XVFB_PID and WM_PID.
x_session_try() {
  local bare=$1 dir=$2
  rm -f "$dir/display"
  # -displayfd takes the first number whose abstract socket it can bind (the
  # kernel frees it with a killed server; the server replaces a socket file
  # such a server leaves in /tmp/.X11-unix), and writes it once it accepts
  # clients. -noreset: otherwise the server resets when its last client
  # leaves, and a reset drops every client still in its connection
  # handshake, so a readiness probe leaving while openbox or the game
  # connects ends them with "Failed to open the display".
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -noreset -nolisten tcp \
    3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  # Long deadlines: only a server that hangs reaches them, and a loaded
  # machine may start one slowly.
  for _ in $(seq 600); do
    [ -s "$dir/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { X_SESSION_REASON="Xvfb did not start: $(tail -n 3 "$dir/xvfb.log")"; return 1; }
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
  [ "$bare" = 1 ] && return 0
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  WM_PID=$!
  # openbox is ready once it owns the window manager selection.
  for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  X_SESSION_REASON="openbox did not start on $DISPLAY: $(tail -n 3 "$dir/openbox.log")"
  return 1
}

x_session_start() {
  local bare=0
  [ "${1:-}" = --bare ] && { bare=1; shift; }
  local dir=${1:?usage: x_session_start [--bare] <log-dir>}
  mkdir -p "$dir"
  local tries=${X_SESSION_TRIES:-3} try pid reasons=() failed=()
  X_SESSION_TRIES_TAKEN=0
  for ((try = 1; try <= tries; try++)); do
    # shellcheck disable=SC2034  # read by the caller
    X_SESSION_TRIES_TAKEN=$try
    XVFB_PID='' WM_PID='' X_SESSION_REASON=''
    if x_session_try "$bare" "$dir"; then
      # A failed try's server keeps its number until this one has another.
      for pid in "${failed[@]}"; do stop_pid "$pid"; done
      [ "$try" -gt 1 ] && printf 'x_session_start: started on try %s after: %s\n' "$try" "${reasons[*]}" >&2
      return 0
    fi
    reasons+=("[try $try] $X_SESSION_REASON")
    stop_pid "$WM_PID"
    [ -n "$XVFB_PID" ] && failed+=("$XVFB_PID")
  done
  for pid in "${failed[@]}"; do stop_pid "$pid"; done
  XVFB_PID='' WM_PID=''
  printf '%s\n' "${reasons[@]}" >&2
  return 1
}

x_session_stop() {
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  WM_PID=
  XVFB_PID=
}
