#!/usr/bin/env bash
# Every C++ file under src/, tests/ and bench/ as .clang-format has it; names
# the files that differ and ends with 1 if there are any. scripts/test.sh ci
# runs it.
#   scripts/check_format.sh [source-dir]   (default: this clone)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
differ=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror --style=file "$file" 2>/dev/null || differ+=("$file")
done < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#differ[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (clang-format -i <file>):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "C++ files formatted as .clang-format says"
