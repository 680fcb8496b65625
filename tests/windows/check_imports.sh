#!/usr/bin/env bash
# 7down.exe is one program: every DLL it imports is Windows' own, none that
# would have to ship beside it (libwinpthread-1.dll, libstdc++-6.dll, SDL2.dll).
#   check_imports.sh <7down.exe>
set -euo pipefail
exe=${1:?usage: $0 <7down.exe>}
system='^(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm|cfgmgr32|hid|dinput8|xinput1_4|xinput9_1_0|ws2_32|comdlg32|dwmapi|uxtheme|ntdll)\.dll$'
mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
[ ${#dlls[@]} -gt 0 ] || { echo "FAIL: no imports read from $exe"; exit 1; }
status=0
for dll in "${dlls[@]}"; do
  grep -Eq "$system" <<<"$dll" || { echo "FAIL: $exe imports $dll"; status=1; }
done
[ $status -eq 0 ] && echo "imports only Windows' DLLs: ${dlls[*]}"
exit $status
