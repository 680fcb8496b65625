# shellcheck shell=bash
# Shared by run.sh and test.sh: install what is missing from Debian's
# packages, as root, through sudo, or not at all with the exact command shown.

# The lists are read by the scripts that source this file.
# shellcheck disable=SC2034
{
  # The game's build and run dependencies (python3 makes the window's icon).
  BUILD_PACKAGES=(cmake g++ make pkg-config python3 libsdl2-dev libfreetype-dev libfontconfig-dev libx11-dev libwayland-dev libicu-dev fonts-liberation2)
  # What the tests need on top: GoogleTest, a virtual X server and a window
  # manager to drive the real window, a Wayland compositor (weston) and the
  # libdecor plugin that frames SDL's windows on it, screenshots, keyboard
  # layouts, and the tools that build and check the Debian package and its
  # AppStream entry; Python for the scripts that read score files, and
  # fontTools for the check of the page's font; clang for libFuzzer; for the
  # format check clang-format, shellcheck and Node.js.
  TEST_PACKAGES=(libgtest-dev python3 python3-fonttools xvfb openbox weston libdecor-0-plugin-1-cairo xdotool wmctrl imagemagick x11-utils x11-xkb-utils x11-xserver-utils xauth dpkg-dev desktop-file-utils appstream lintian clang libclang-rt-14-dev clang-format shellcheck nodejs)
  # The Windows build (scripts/build-windows.sh): the cross compiler, dpkg-dev
  # to unpack Debian's source packages, and wine with a font for its tests.
  WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools icoutils dpkg-dev cmake make wine64 wine fonts-liberation2)
  BENCH_PACKAGES=(libbenchmark-dev)  # scripts/bench.sh, on top of both lists above
  WINDOWS_BENCH_PACKAGES=(strace)  # scripts/bench-windows.sh
  ICON_PACKAGES=(librsvg2-bin icoutils)  # packaging/windows/make_icon.sh
  FONT_PACKAGES=(console-setup-linux)  # scripts/make_builtin_font.py
  # scripts/build-web.sh: Emscripten, the tools that unpack Debian's source
  # packages, the font the page bundles and fontTools, which cuts it to the
  # game's characters, and what draws the app's icons from the game's
  # drawing; the web tests drive Chromium.
  WEB_PACKAGES=(emscripten dpkg-dev fonts-liberation2 python3 python3-fonttools librsvg2-bin)
  WEB_TEST_PACKAGES=(chromium)
}

missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$package"
  done
}

ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  # Another apt-get or dpkg at work (an unattended upgrade, a second script)
  # holds dpkg's lock: wait for it rather than fail.
  local lock_wait=600
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$lock_wait")
  local install=("${apt[@]}" install -y --no-install-recommends "${missing[@]}")
  local update=("${apt[@]}" update)
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    run=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo)
  else
    echo "7Down needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this script again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]} (waiting up to $((lock_wait / 60)) minutes for another apt-get or dpkg to let go of its lock)"
  # A fresh machine may have no package lists yet.
  "${run[@]}" "${install[@]}" || { "${run[@]}" "${update[@]}" && "${run[@]}" "${install[@]}"; } || {
    echo "Installing ${missing[*]} failed." >&2
    exit 1
  }
}

# configure_and_build <preset> [cmake configure arguments...]
configure_and_build() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset" -j "$(nproc)"
}
