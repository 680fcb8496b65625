# shellcheck shell=bash
# wine for the tests: one prefix, made once, with Liberation Sans as
# C:\windows\Fonts\arial.ttf (wine ships no Arial), so the game finds its
# font the way it does on Windows; a wineserver started here and stopped by
# its process id, never by name.
#   wine_prefix_ready <prefix> [dpi]   exports WINEPREFIX and WINEDEBUG, the prefix
#                                      made, its desktop at that density (96)
#   wine_prefix <prefix> [dpi]         and a server started: WINESERVER_PID
#   wine_stop
#   wine_pool_prefix <prefix>          the prefix of this test's slot
WINESERVER_PID=
# Otherwise wine's stderr varies from run to run.
export WINEDEBUG=-all
# No Mono or Gecko installers on the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_font() {
  local font
  for font in /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf; do
    [ -f "$font" ] && { printf '%s\n' "$font"; return 0; }
  done
  return 1
}

wine_server_start() {
  # Foreground, so that its process id is ours; it ends by itself a moment
  # after its last client.
  wineserver -f -p"${WINESERVER_PERSIST:-1}" &
  WINESERVER_PID=$!
}

# wine_prefix_ready <prefix> [dpi]: exports WINEPREFIX, the prefix made
# once; no server left running (one no client ever used would not end by
# itself). A density other than 96 is the desktop's scaling setting
# (LogPixels), as a 200 % desktop has 192.
wine_prefix_ready() {
  export WINEPREFIX=$1
  local dpi=${2:-96}
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9  # tests run in parallel; one makes the prefix
  if [ ! -e "$WINEPREFIX/.ready" ]; then
    local font try reasons=()
    font=$(wine_font) || { echo "no Liberation Sans to stand in for Arial" >&2; return 1; }
    # A prefix that did not come up (wineboot failed or was cut short on a
    # busy machine) is made again from nothing, three times in all, rather
    # than left half made for every later test.
    for try in 1 2 3; do
      rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      wine_server_start
      local status=0
      # Without a display the first start shows no configuration window.
      env -u DISPLAY wineboot -i >"$WINEPREFIX.wineboot.log" 2>&1 || status=$?
      # Without a display too: wine's desktop would stay without one for
      # every later program of this server.
      [ "$status" != 0 ] || [ "$dpi" = 96 ] ||
        env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
          /d "$dpi" /f >>"$WINEPREFIX.wineboot.log" 2>&1 || status=$?
      wine_stop
      if [ "$status" = 0 ] && [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/arial.ttf"
        touch "$WINEPREFIX/.ready"
        break
      fi
      reasons+=("[try $try] status $status: $(tail -n 2 "$WINEPREFIX.wineboot.log" | tr '\n' ' ')")
    done
    [ -e "$WINEPREFIX/.ready" ] || { printf 'wine prefix %s not made: %s\n' "$WINEPREFIX" "${reasons[*]}" >&2; return 1; }
  fi
  flock -u 9
}

wine_prefix() {
  wine_prefix_ready "$@"
  wine_server_start
}

wine_stop() {
  local pid=$WINESERVER_PID
  WINESERVER_PID=
  [ -n "$pid" ] || return 0
  # It goes by itself a second after its last client, once it has stopped
  # wine's own services (about 6 s after a first start): a server ended
  # while they run leaves them behind. TERM only after 20 s.
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }; sleep 0.1; done
  # Still there: something of ours hangs on. Asked through its prefix, the
  # server ends with every process of that prefix, wine's services
  # included; a server killed by a signal would leave them running.
  wineserver -k 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# wine_pool_prefix <prefix>: <prefix>-<slot> for the slot of the resource
# "wine" that ctest gave this test, so that tests run side by side each in a
# prefix (and so a wineserver) of its own; <prefix> itself outside ctest.
wine_pool_prefix() {
  if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} =~ id:([^,]+) ]]; then
    printf '%s-%s\n' "$1" "${BASH_REMATCH[1]}"
  else
    printf '%s\n' "$1"
  fi
}
