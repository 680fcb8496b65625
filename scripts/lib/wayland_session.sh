# shellcheck shell=bash
# A private Wayland session for the window tests and the benchmarks: weston
# with its X11 back end and the pixman renderer, in a window of a private Xvfb
# (x_session_start --bare), on a socket in a runtime folder of its own; each
# stopped by its process id. weston's headless back end has no seat, and SDL
# 2.26's Wayland driver fails without one.
#   wayland_session_start <log-dir> [scale]  exports WAYLAND_DISPLAY,
#                                            XDG_RUNTIME_DIR, DISPLAY (the
#                                            Xvfb weston shows on);
#                                            WESTON_PID, WESTON_WINDOW
#   wayland_session_stop
#   weston_scene                             weston's scene graph now
# WESTON_SIZE=<w>x<h> sizes weston's output in its own units (1000x600); at
# scale 2 its X window, and the Xvfb screen, are twice that. WESTON_LAYOUT
# is the keyboard's layout (us): weston's X11 back end takes the X server's.
# A start that fails is stopped and tried again on a new socket,
# WAYLAND_SESSION_TRIES times in all (3), before it fails with every try's
# reason.
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

WESTON_PID=
WESTON_WINDOW=
WAYLAND_RUNTIME=

# wayland_session_try <dir> <scale> <try>: one start; on failure the reason in
# WAYLAND_SESSION_REASON and whatever of it runs still in WESTON_PID and
# XVFB_PID.
wayland_session_try() {
  local dir=$1 scale=$2 try=$3 size=${WESTON_SIZE:-1000x600}
  local width=${size%x*} height=${size#*x}
  XVFB_SCREEN="$((width * scale))x$((height * scale))x24" x_session_start --bare "$dir" ||
    { WAYLAND_SESSION_REASON="no X server for weston"; return 1; }
  setxkbmap -layout "${WESTON_LAYOUT:-us}" ||
    { WAYLAND_SESSION_REASON="no keyboard layout ${WESTON_LAYOUT:-us} on $DISPLAY"; return 1; }
  WAYLAND_RUNTIME=$(mktemp -d)
  chmod 700 "$WAYLAND_RUNTIME"
  export XDG_RUNTIME_DIR=$WAYLAND_RUNTIME
  local socket="7down-$try"
  # No animations, nothing drawn behind the windows but black, no panel, no
  # screen lock: the pictures are the client's pixels on black.
  cat >"$dir/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
  # --debug: the scene graph (weston-debug), where the tests find windows.
  weston --debug --config="$dir/weston.ini" --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
    --scale="$scale" --socket="$socket" >"$dir/weston.log" 2>&1 &
  WESTON_PID=$!
  # Ready once its X window is there and its shell has put the background
  # on the output (the scene graph says so): long deadlines, which only a
  # compositor that hangs reaches.
  WESTON_WINDOW=
  for _ in $(seq 600); do
    if [ -S "$WAYLAND_RUNTIME/$socket" ]; then
      # Its title is _NET_WM_NAME only, which xdotool's search does not read.
      WESTON_WINDOW=$(xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }' || true)
      [ -n "$WESTON_WINDOW" ] && WAYLAND_DISPLAY=$socket weston_scene | grep -q "background for output" && break
      WESTON_WINDOW=
    fi
    kill -0 "$WESTON_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$WESTON_WINDOW" ] || ! kill -0 "$WESTON_PID" 2>/dev/null; then
    WAYLAND_SESSION_REASON="weston did not start on $DISPLAY: $(tail -n 3 "$dir/weston.log")"
    return 1
  fi
  export WAYLAND_DISPLAY=$socket
  return 0
}

weston_scene() { timeout 10 weston-debug scene-graph 2>/dev/null || true; }

wayland_session_start() {
  local dir=${1:?usage: wayland_session_start <log-dir> [scale]} scale=${2:-1}
  mkdir -p "$dir"
  local tries=${WAYLAND_SESSION_TRIES:-3} try reasons=()
  for ((try = 1; try <= tries; try++)); do
    WAYLAND_SESSION_REASON=''
    if wayland_session_try "$dir" "$scale" "$try"; then
      [ "$try" -gt 1 ] && printf 'wayland_session_start: started on try %s after: %s\n' "$try" "${reasons[*]}" >&2
      return 0
    fi
    reasons+=("[try $try] $WAYLAND_SESSION_REASON")
    wayland_session_stop
  done
  printf '%s\n' "${reasons[@]}" >&2
  return 1
}

wayland_session_stop() {
  stop_pid "$WESTON_PID"
  WESTON_PID=
  WESTON_WINDOW=
  x_session_stop
  [ -n "$WAYLAND_RUNTIME" ] && rm -rf "$WAYLAND_RUNTIME"
  WAYLAND_RUNTIME=
  unset WAYLAND_DISPLAY
}
