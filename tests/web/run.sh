#!/usr/bin/env bash
# The page in headless Chromium: builds build/web (scripts/build-web.sh,
# quick once its libraries are cached), installs the pinned driver from the
# lock file, and runs page_test.js against the page served on 127.0.0.1.
#   tests/web/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/lib/setup.sh"
ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages nodejs npm
"$root/scripts/build-web.sh" >/dev/null
# Installed again only when the lock file changed.
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.7down-lock.json" 2>/dev/null; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$here/package-lock.json" "$here/node_modules/.7down-lock.json"
fi
cd "$here"
exec node page_test.js "$root/build/web" "$root/docs" "$root/tests/data"
