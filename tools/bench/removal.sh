#!/usr/bin/env bash
# Removal at the platform's pace: N values, each naming a missing program, planted in a
# private prefix (build/removal-prefix), removed by /clean and by the window, against a
# floor measured in the same run: the scan (/scan), plus the registry editor's export of
# what goes, plus its import of a file that deletes the same values. Not a test.
#   tools/bench/removal.sh 10000 100000
# prints, for each N, a line such as
#   10000 entries: clean 5.20 s (0.52 ms an entry), floor 3.90 s (scan 2.40 + export 0.75
#   + import 0.75), window removal 3.10 s; clean/floor=1.33
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
cd "$ZARNEX_ROOT"
if [ -z "${DISPLAY:-}" ]; then
    zarnex_install python3
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
zarnex_install python3
zarnex_build >/dev/null
cmake --build --preset mingw --target zarnex_bench >/dev/null
zarnex_serve_prefix "$ZARNEX_ROOT/build/removal-prefix"
drive="$WINEPREFIX/drive_c"
mkdir -p "$drive/Zarnex"
cp build/zarnex.exe build/zarnex.com build/zarnex_bench.exe "$drive/Zarnex/"
cp -r build/Language "$drive/Zarnex/"
key='HKEY_CURRENT_USER\Software\ZarnexRemovalBench'

# Seconds a command takes.
timed() {
    local start end
    start=$(date +%s.%N)
    "$@" </dev/null >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    python3 -c "print(f'{$end - $start:.2f}')"
}

# Writes the planting file and the file that deletes the same values.
write_files() {
    python3 - "$1" "$drive" <<'PY'
import sys
count, drive = int(sys.argv[1]), sys.argv[2]
with open(f"{drive}/plant.reg", "w") as plant, open(f"{drive}/delete.reg", "w") as delete:
    for out in (plant, delete):
        out.write("REGEDIT4\n\n")
    for key in range(0, count, 100):
        header = f"[HKEY_CURRENT_USER\\Software\\ZarnexRemovalBench\\K{key // 100}]\n"
        plant.write(header)
        delete.write(header)
        # A setting of its own: each key stays, and its values go one by one.
        plant.write('"keep"="a setting"\n')
        for i in range(key, min(key + 100, count)):
            plant.write(f'"v{i}"="C:\\\\ZarnexGone\\\\app{i}.exe"\n')
            delete.write(f'"v{i}"=-\n')
        plant.write("\n")
        delete.write("\n")
PY
}

plant() { wine regedit /s 'C:\plant.reg' </dev/null >/dev/null 2>&1; }

for count in "$@"; do
    write_files "$count"
    plant
    scan=$(timed wine 'C:\Zarnex\zarnex.com' /scan)
    export=$(timed wine regedit /e 'C:\export.reg' "$key")
    import=$(timed wine regedit /s 'C:\delete.reg')
    plant
    clean=$(timed wine 'C:\Zarnex\zarnex.com' /clean)
    plant
    window=$(wine 'C:\Zarnex\zarnex_bench.exe' remove 2>/dev/null | tr -d '\r' | awk '{print $2}')
    wine reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
    rm -rf "$drive/Zarnex/Backups"
    python3 - "$count" "$clean" "$scan" "$export" "$import" "$window" <<'PY'
import sys
n = int(sys.argv[1])
clean, scan, export, imported, window = map(float, sys.argv[2:7])
floor = scan + export + imported
print(f"{n} entries: clean {clean:.2f} s ({1000 * clean / n:.2f} ms an entry), floor {floor:.2f} s "
      f"(scan {scan:.2f} + export {export:.2f} + import {imported:.2f}), window removal {window:.2f} s; "
      f"clean/floor={clean / floor:.2f}")
PY
done
