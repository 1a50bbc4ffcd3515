#!/usr/bin/env bash
# How /clean's time grows with the number of entries it removes: N values, each naming
# a missing program, planted in a private prefix (build/removal-prefix), then /clean.
# Prints entries, seconds and milliseconds an entry. Not a test.
#   tools/bench/removal.sh 1000 10000 100000
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
cd "$ZARNEX_ROOT"
zarnex_install
zarnex_build >/dev/null
zarnex_serve_prefix "$ZARNEX_ROOT/build/removal-prefix"
mkdir -p "$WINEPREFIX/drive_c/Zarnex"
cp build/zarnex.exe "$WINEPREFIX/drive_c/Zarnex/"
cp -r build/Language "$WINEPREFIX/drive_c/Zarnex/"
for count in "$@"; do
    python3 - "$count" >"$WINEPREFIX/drive_c/plant.reg" <<'PY'
import sys
count = int(sys.argv[1])
print("REGEDIT4\n")
for key in range(0, count, 100):
    print(f"[HKEY_CURRENT_USER\\Software\\ZarnexRemovalBench\\K{key // 100}]")
    for i in range(key, min(key + 100, count)):
        print(f'"v{i}"="C:\\\\ZarnexGone\\\\app{i}.exe"')
    print()
PY
    wine regedit /s 'C:\plant.reg' </dev/null >/dev/null 2>&1
    start=$(date +%s.%N)
    wine 'C:\Zarnex\zarnex.exe' /clean </dev/null >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    python3 -c "import sys; n=int(sys.argv[1]); t=float(sys.argv[3])-float(sys.argv[2]); print(f'{n} entries: {t:.1f} s, {1000*t/n:.2f} ms an entry')" "$count" "$start" "$end"
done
