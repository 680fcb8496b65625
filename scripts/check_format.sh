#!/usr/bin/env bash
# Every C++ file under src/, tests/ and bench/ as .clang-format has it, every
# JSON file parses and is laid out with two-space indents (as npm writes
# its files), and every shell script (a .sh file, or one whose first line
# starts it with sh or bash) passes bash -n and then shellcheck at warning
# level, as .shellcheckrc has it; and every JavaScript file passes node
# --check. Names the files that do not and ends with 1 if there are any.
# Build trees and installed node modules are not looked at. scripts/test.sh
# ci runs it.
#   scripts/check_format.sh [source-dir]   (default: this clone)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
for tool in clang-format shellcheck node; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
status=0
# report <what is wrong> <files...>
report() {
  local what=$1
  shift
  [ $# -eq 0 ] && return 0
  echo "$what:" >&2
  printf '  %s\n' "$@" >&2
  status=1
}
# Every file of the tree but what is built or installed into it.
tree_files() {
  find . \( -name .git -o -name build -o -name node_modules \) -prune -o -type f -print0 | sed -z 's|^\./||' | sort -z
}

differ=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror --style=file "$file" 2>/dev/null || differ+=("$file")
done < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
report "Not formatted as .clang-format says (clang-format -i <file>)" "${differ[@]}"

# 0: as laid out; 1: laid out otherwise; 2: no JSON.
json_layout() {
  python3 -c 'import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
try:
    value = json.loads(text)
except ValueError:
    sys.exit(2)
sys.exit(0 if json.dumps(value, indent=2, ensure_ascii=False) + "\n" == text else 1)' "$1"
}

broken_json=()
misindented_json=()
broken_js=()
shell_scripts=()
while IFS= read -r -d '' file; do
  case $file in
  *.json)
    layout=0
    json_layout "$file" 2>/dev/null || layout=$?
    case $layout in
    0) ;;
    1) misindented_json+=("$file") ;;
    *) broken_json+=("$file") ;;
    esac ;;
  *.js | *.mjs | *.cjs) node --check "$file" 2>/dev/null || broken_js+=("$file") ;;
  *.sh) shell_scripts+=("$file") ;;
  *) if head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*[/ ](ba)?sh( |$)'; then
       shell_scripts+=("$file")
     fi ;;
  esac
done < <(tree_files)
report "JSON that does not parse (python3 -m json.tool <file>)" "${broken_json[@]}"
report "JSON laid out otherwise (python3 -m json.tool --indent 2 --no-ensure-ascii <file>)" "${misindented_json[@]}"
report "JavaScript node --check rejects (node --check <file>)" "${broken_js[@]}"

# A script bash -n rejects is named for that alone.
broken_shell=()
parsed_shell=()
for file in "${shell_scripts[@]}"; do
  if bash -n "$file" 2>/dev/null; then parsed_shell+=("$file"); else broken_shell+=("$file"); fi
done
report "Shell scripts bash -n rejects (bash -n <file>)" "${broken_shell[@]}"
# One script to a shellcheck, on every core: each reads what its script
# sources again, which makes them slow one after the other.
warned_shell=()
if [ ${#parsed_shell[@]} -gt 0 ]; then
  mapfile -d '' -t warned_shell < <(printf '%s\0' "${parsed_shell[@]}" |
    xargs -0 -n 1 -P "$(nproc)" sh -c 'shellcheck -S warning "$1" >/dev/null 2>&1 || printf "%s\0" "$1"' sh | sort -z)
fi
report "Shell scripts shellcheck warns about (shellcheck -S warning <file>)" "${warned_shell[@]}"

[ "$status" -eq 0 ] && echo "C++ files formatted as .clang-format says; JSON parses, laid out; shell scripts pass bash -n and shellcheck; JavaScript parses"
exit "$status"
