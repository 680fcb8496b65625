# shellcheck shell=bash
# Debian's source packages, unpacked with Debian's patches, for the builds
# that compile SDL2 and FreeType themselves (Windows, the web). One apt
# configuration of our own, made from the machine's own Debian list with its
# types turned to deb-src, so that nothing of the system's apt changes and
# no archive is named here; its lists are fetched once for every build, and
# builds running side by side take turns.
#   source debian_source.sh; debian_source <package> <dest>   prints the version
DEBIAN_SOURCES=${DEBIAN_SOURCES:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/debian-sources}

debian_source_apt() {
  local apt=$DEBIAN_SOURCES/apt list
  mkdir -p "$apt/etc/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/etc/sources.list"
  rm -f "$apt/etc/sources.list.d/"*
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    case $list in
    *.sources) grep -q '/debian' "$list" &&
      sed -E 's/^Types:.*/Types: deb-src/' "$list" >"$apt/etc/sources.list.d/$(basename "$list")" ;;
    *) grep -E '^deb[[:space:]].*/debian' "$list" | sed -E 's/^deb[[:space:]]/deb-src /' >>"$apt/etc/sources.list" || true ;;
    esac
  done
  DEBIAN_SOURCE_APT=(-o "Dir::Etc::SourceList=$apt/etc/sources.list" -o "Dir::Etc::SourceParts=$apt/etc/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Dir::State::status=/var/lib/dpkg/status"
    -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
  [ -e "$apt/updated" ] && return 0
  apt-get "${DEBIAN_SOURCE_APT[@]}" update >"$apt/update.log" 2>&1 || {
    echo "apt-get update of the Debian source lists failed: $(tail -n 3 "$apt/update.log")" >&2
    return 1
  }
  touch "$apt/updated"
}

debian_source() {
  local package=${1:?usage: debian_source <package> <dest>} dest=${2:?usage: debian_source <package> <dest>}
  mkdir -p "$DEBIAN_SOURCES/download"
  (
    flock 9
    debian_source_apt || exit 1
    cd "$DEBIAN_SOURCES/download"
    if ! ls "${package}"_*.dsc >/dev/null 2>&1; then
      apt-get "${DEBIAN_SOURCE_APT[@]}" source --download-only "$package" >"fetch-$package.log" 2>&1 || {
        echo "apt-get source $package failed: $(tail -n 3 "fetch-$package.log")" >&2
        exit 1
      }
    fi
  ) 9>"$DEBIAN_SOURCES/lock" || return 1
  local dsc
  dsc=$(ls -t "$DEBIAN_SOURCES/download/${package}"_*.dsc | head -n1)
  if [ ! -d "$dest" ]; then
    rm -rf "$dest.tmp"
    mkdir -p "$(dirname "$dest")"
    dpkg-source -x "$dsc" "$dest.tmp" >"$dest.unpack.log" 2>&1 || {
      echo "dpkg-source could not unpack $dsc: $(tail -n 3 "$dest.unpack.log")" >&2
      return 1
    }
    mv "$dest.tmp" "$dest"
  fi
  basename "$dsc" .dsc | sed "s/^${package}_//"
}

# debian_source_version <package>: the version debian_source would unpack,
# found without downloading it.
debian_source_version() {
  local package=${1:?usage: debian_source_version <package>}
  mkdir -p "$DEBIAN_SOURCES"
  (
    flock 9
    debian_source_apt || exit 1
    apt-get "${DEBIAN_SOURCE_APT[@]}" source --print-uris "$package" 2>/dev/null |
      sed -nE "s/^'[^']*' ${package}_([^ ]*)\.dsc .*/\1/p" | head -n1
  ) 9>"$DEBIAN_SOURCES/lock"
}
