#!/usr/bin/env bash
# Restoring an undo file of N values (each under a key of its own) as the Backup panel
# does, against the registry editor's import of the same file, in the same prefix:
#   tools/bench/restore.sh 10000 100000
# Prints "restore/floor=" for each size. Run by ./bench; needs its prefix.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
cd "$ZARNEX_ROOT"
zarnex_wine_env
export WINEPREFIX="${WINEPREFIX:-$ZARNEX_ROOT/build/bench-prefix}"
pin=(taskset -c 0)
temp=$(wine cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')
for count in "$@"; do
    line=$("${pin[@]}" wine build/zarnex_bench.exe restore "$count" 2>/dev/null | tr -d '\r')
    start=$(date +%s.%N)
    "${pin[@]}" wine regedit /s "$temp\\zarnex-bench-restore.reg" </dev/null >/dev/null 2>&1
    end=$(date +%s.%N)
    wine reg delete 'HKCU\Software\ZarnexRestoreBench' /f </dev/null >/dev/null 2>&1 || true
    ours=$(echo "$line" | awk '{ print $3 }')
    python3 -c "print(f'restore $count: {$ours:.2f} s, the editor\'s import {$end - $start:.2f} s, restore/floor={$ours / ($end - $start):.2f}')"
done
