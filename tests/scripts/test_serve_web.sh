#!/usr/bin/env bash
# scripts/serve-web.sh on a scratch tree: a taken port is told in one line
# that names it and the argument that picks another, with no traceback; a
# port that is no number likewise; port 0 serves the page on a free one.
#   test_serve_web.sh <source-dir>
set -euo pipefail
src=$(readlink -f "${1:?}")
work=$(mktemp -d)
server=
holder=
stop() {
  local pid
  for pid in $server $holder; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap 'status=$?; stop; rm -rf "$work"; exit $status' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/scripts" "$work/tests/web" "$work/build/web"
cp "$src/scripts/serve-web.sh" "$work/scripts/"
cp "$src/tests/web/serve.py" "$work/tests/web/"
echo '<title>7Down</title>' >"$work/build/web/index.html"

# A port held by a listener of our own.
python3 -c 'import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(60)' >"$work/port" &
holder=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

# <argument> <what the one line names>
while IFS='|' read -r argument named; do
  status=0
  timeout 10 "$work/scripts/serve-web.sh" "$argument" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || fail "$argument: status 0"
  [ "$status" -ne 124 ] || fail "$argument: still serving after 10 s"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$argument: not one line: $(cat "$work/err")"
  grep -qF "$named" "$work/err" || fail "$argument: \"$named\" not named: $(cat "$work/err")"
  grep -qF 'scripts/serve-web.sh <port>' "$work/err" || fail "$argument: no word of the argument: $(cat "$work/err")"
done <<CASES
$port|127.0.0.1:$port
http|http
70000|70000
CASES

"$work/scripts/serve-web.sh" 0 >"$work/url" 2>"$work/err" &
server=$!
for _ in $(seq 50); do [ -s "$work/url" ] && break; sleep 0.1; done
url=$(cat "$work/url")
[[ $url =~ ^http://127\.0\.0\.1:[0-9]+/$ ]] || fail "port 0: no address printed: $url $(cat "$work/err")"
page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' "$url" 2>&1 || true)
[ "$page" = '<title>7Down</title>' ] || fail "port 0: the page not served: $page"

[ "$failures" -eq 0 ] && echo "serve-web.sh names a port it cannot use in one line, and serves on a free one"
exit $((failures > 0))
