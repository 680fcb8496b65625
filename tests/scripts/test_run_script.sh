#!/usr/bin/env bash
# scripts/run.sh starts the release binary it built, in the caller's folder,
# and no build writes into the clone outside its own build folder.
#   test_run_script.sh <source-dir> <build-dir>
set -euo pipefail
src=$(readlink -f "${1:?}")
bin=$(readlink -f "${2:?}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A clone of the scripts with fake tools: every package is installed, and
# "building" a preset puts a game there that reports which binary ran where.
clone=$work/clone
mkdir -p "$clone/scripts/lib" "$work/tools" "$work/caller"
cp "$src/scripts/run.sh" "$clone/scripts/"
cp "$src/scripts/lib/setup.sh" "$clone/scripts/lib/"
cat >"$work/tools/dpkg-query" <<'TOOL'
#!/bin/sh
printf 'install ok installed'
TOOL
cat >"$work/tools/cmake" <<TOOL
#!/bin/sh
# cmake --build --preset <name> ...: the game of that preset's tree.
[ "\$1" = --build ] && [ "\$2" = --preset ] || exit 0
mkdir -p "build/\$3/src"
printf '#!/bin/sh\necho "\$0 \$PWD" >"$work/ran"\n' >"build/\$3/src/7down"
chmod +x "build/\$3/src/7down"
TOOL
chmod +x "$work/tools/"*
# What another preset (the sanitizer build) left behind.
for stale in build/7down build/debug/src/7down; do
  mkdir -p "$(dirname "$clone/$stale")"
  printf '#!/bin/sh\necho "%s $PWD" >"%s/ran"\n' "$clone/$stale" "$work" >"$clone/$stale"
  chmod +x "$clone/$stale"
done

(cd "$work/caller" && PATH="$work/tools:$PATH" "$clone/scripts/run.sh" >"$work/run.log" 2>&1) ||
  fail "run.sh failed: $(cat "$work/run.log")"
if [ -f "$work/ran" ]; then
  read -r game cwd <"$work/ran"
  [ "$game" = "$clone/build/release/src/7down" ] || fail "run.sh started $game, not the release build"
  [ "$cwd" = "$work/caller" ] || fail "the game ran in $cwd, not in the caller's folder $work/caller"
else
  fail "run.sh started no game"
fi

# The generated build rules of this tree name no file in the clone's build/
# folder outside the tree itself.
strays=$(find "$bin" \( -name '*.make' -o -name Makefile -o -name '*.ninja' \) -type f -print0 |
  xargs -0 grep -ohE "$src/build/[^ \"';)]*" 2>/dev/null | grep -v "^$bin\(/\|$\)" | sort -u || true)
[ -z "$strays" ] || fail "the build writes outside $bin: $strays"

[ "$failures" -eq 0 ] && echo "run.sh and the build stay in their folders"
exit $((failures > 0))
