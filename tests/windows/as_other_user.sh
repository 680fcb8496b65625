#!/usr/bin/env bash
# Runs the Windows unit tests that need a player who is not root
# (WindowsAsOtherUser.*) under wine as nobody: wine as root passes every mode
# bit, as root does. Such a wine needs a prefix of its own, owned by nobody,
# made once beside the tests' one. Run as someone else than root, the tests'
# own prefix serves, as that user's modes bind already.
#   as_other_user.sh <unit_tests.exe> <prefix>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exe=$(readlink -f "${1:?usage: $0 <unit_tests.exe> <prefix>}")
prefix=${2:?}
filter=--gtest_filter='WindowsAsOtherUser.*'
if [ "$(id -u)" != 0 ]; then exec "$here/wine_run.sh" "$prefix" "$exe" "$filter"; fi

home=$prefix-nobody
mkdir -p "$home"
chown 65534:65534 "$home"
# The test program where nobody may read it, whatever the build tree's modes.
cp "$exe" "$home/unit_tests.exe"
chown 65534:65534 "$home/unit_tests.exe"
exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" USER=nobody LOGNAME=nobody \
  bash -c 'source "$1/wine_lib.sh"; wine_prefix "$2/prefix"; status=0; wine "$2/unit_tests.exe" "$3" || status=$?
    wine_stop; exit "$status"' as_other_user "$here" "$home" "$filter"
