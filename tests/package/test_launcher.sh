#!/usr/bin/env bash
# The desktop launcher, laid out as installed beside a fake game: which data
# folder it picks from HOME and XDG_DATA_HOME, what it passes on, and how it
# refuses when there is no sensible folder.
#   test_launcher.sh <configured 7down-launch>
set -euo pipefail
launcher=$(readlink -f "${1:?}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The launcher finds the game as ../../games/7down from libexec/7down.
install_root=$work/usr
mkdir -p "$install_root/libexec/7down" "$install_root/games"
install -m 755 "$launcher" "$install_root/libexec/7down/7down-launch"
cat >"$install_root/games/7down" <<GAME
#!/bin/sh
{ pwd; for arg in "\$@"; do printf '%s\n' "\$arg"; done; } >"$work/game"
GAME
chmod +x "$install_root/games/7down"

# Only the tools the launcher needs, so that no real notifier is found.
tools=$work/tools
mkdir -p "$tools"
for tool in mkdir readlink dirname; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
for notifier in notify-send zenity; do
  mkdir -p "$work/$notifier"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/shown"\n' "$work" >"$work/$notifier/$notifier"
  chmod +x "$work/$notifier/$notifier"
done

unset_mark='<unset>'
# name | HOME | XDG_DATA_HOME | data folder the game runs in ("refused": none)
cases=(
  "home only|$work/home|$unset_mark|$work/home/.local/share/7down"
  "empty XDG_DATA_HOME|$work/home||$work/home/.local/share/7down"
  "relative XDG_DATA_HOME|$work/home|data|$work/home/.local/share/7down"
  "XDG_DATA_HOME looking like an option|$work/home|-p|$work/home/.local/share/7down"
  "absolute XDG_DATA_HOME|$work/home|$work/xdg data|$work/xdg data/7down"
  "absolute XDG_DATA_HOME without HOME|$unset_mark|$work/xdg|$work/xdg/7down"
  "HOME unset|$unset_mark|$unset_mark|refused"
  "HOME empty||$unset_mark|refused"
  "HOME relative|home|$unset_mark|refused"
  "HOME relative, XDG_DATA_HOME relative|home|data|refused"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name home xdg expected <<<"$entry"
  for notifier in none notify-send zenity; do
    # The notifier only matters when the launcher refuses.
    [ "$notifier" != none ] && [ "$expected" != refused ] && continue
    # shellcheck disable=SC2115  # work is mktemp's, never empty
    rm -rf "$work/game" "$work/shown" "$work/run" "$work/home" "$work/xdg" "$work/xdg data"
    mkdir -p "$work/run"
    vars=(PATH="$tools")
    [ "$notifier" != none ] && vars=(PATH="$tools:$work/$notifier")
    [ "$home" != "$unset_mark" ] && vars+=(HOME="$home")
    [ "$xdg" != "$unset_mark" ] && vars+=(XDG_DATA_HOME="$xdg")
    status=0
    (cd "$work/run" && env -i "${vars[@]}" "$install_root/libexec/7down/7down-launch" 'two words' --help \
      >"$work/stdout" 2>"$work/stderr") || status=$?
    what="$name (notifier: $notifier)"
    if [ "$expected" = refused ]; then
      [ "$status" -ne 0 ] || fail "$what: the launcher did not refuse"
      [ ! -e "$work/game" ] || fail "$what: the game was started in $(head -n1 "$work/game")"
      grep -q 'HOME' "$work/stderr" || fail "$what: no message about HOME on stderr: $(cat "$work/stderr")"
      leftovers=$(find "$work/run" -mindepth 1)
      [ -z "$leftovers" ] || fail "$what: made $leftovers"
      if [ "$notifier" != none ]; then
        grep -q 'HOME' "$work/shown" 2>/dev/null || fail "$what: $notifier did not show the message"
      fi
    else
      [ "$status" -eq 0 ] || fail "$what: status $status: $(cat "$work/stderr")"
      if [ -f "$work/game" ]; then
        mapfile -t seen <"$work/game"
        [ "${seen[0]}" = "$expected" ] || fail "$what: the game ran in ${seen[0]}, not $expected"
        [ "${seen[*]:1}" = "two words --help" ] && [ "${#seen[@]}" -eq 3 ] ||
          fail "$what: the game got the arguments ${seen[*]:1}"
      else
        fail "$what: the game was not started: $(cat "$work/stderr")"
      fi
    fi
  done
done

# A data folder that cannot be made: a file stands in its way.
mkdir -p "$work/home/.local"
touch "$work/home/.local/share"
rm -f "$work/game" "$work/shown"
status=0
env -i PATH="$tools:$work/notify-send" HOME="$work/home" "$install_root/libexec/7down/7down-launch" \
  >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" -ne 0 ] && [ ! -e "$work/game" ] || fail "blocked folder: the launcher went on (status $status)"
grep -q "$work/home/.local/share/7down" "$work/shown" 2>/dev/null || fail "blocked folder: the message does not name it"

[ "$failures" -eq 0 ] && echo "launcher: every case passed"
exit $((failures > 0))
