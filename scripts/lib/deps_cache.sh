# shellcheck shell=bash
# Libraries the cross-builds compile themselves (SDL2 and FreeType for
# Windows and the page), kept between clones and worktrees of this machine
# in the user's cache: they take minutes to build and change only with their
# Debian version, the toolchain or the script that builds them, which make
# the key. SEVENDOWN_DEPS_CACHE=off builds them every time.
#   source deps_cache.sh
#   dir=$(deps_cache_dir <name> <key text...>)
#   deps_cache_take "$dir" <dest> || { build into <dest>; deps_cache_keep <dest> "$dir"; }

deps_cache_dir() {
  local name=${1:?usage: deps_cache_dir <name> <key text...>}
  shift
  local key
  key=$(printf '%s\n' "$@" | sha256sum | cut -c1-16)
  echo "${SEVENDOWN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/7down}/$name-$key"
}

# deps_cache_take <cached> <dest>: the cached build copied into dest; false
# when there is none (or the cache is off).
deps_cache_take() {
  [ "${SEVENDOWN_DEPS_CACHE:-}" != off ] && [ -e "$1/.complete" ] || return 1
  mkdir -p "$2"
  cp -a "$1/." "$2/" && rm -f "$2/.complete"
}

# deps_cache_keep <dest> <cached>: dest's build kept whole, or not at all:
# another clone building beside this one may take it at any moment.
deps_cache_keep() {
  [ "${SEVENDOWN_DEPS_CACHE:-}" != off ] || return 0
  local staged
  [ -e "$2/.complete" ] && return 0
  mkdir -p "$(dirname "$2")"
  staged=$(mktemp -d "$2.XXXXXX") || return 0
  # A copy being taken is never removed under it: the first whole one stays.
  cp -a "$1/." "$staged/" && touch "$staged/.complete" && mv -T "$staged" "$2" 2>/dev/null && return 0
  rm -rf "$staged"
}
