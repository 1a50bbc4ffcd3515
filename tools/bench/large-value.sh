#!/usr/bin/env bash
# Peak memory of /scan and /clean with one large value (default 64 MB) in a private
# prefix (build/large-value-prefix): the value names a missing program, so both list
# it and /clean writes it to its undo file. Prints the peak resident size of each run
# and the undo file's size. Not a test. The shape: "nul" (a path, a NUL, then filler;
# the default), "args" (a command line whose arguments fill it) or "list" (a
# REG_MULTI_SZ of missing files; slow, each is looked for).
#   tools/bench/large-value.sh [MB] [nul|args|list]
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
cd "$ZARNEX_ROOT"
megabytes=${1:-64}
shape=${2:-nul}
zarnex_install
zarnex_build >/dev/null
cmake --build --preset mingw --target zarnex_bench >/dev/null
zarnex_serve_prefix "$ZARNEX_ROOT/build/large-value-prefix"
program="$WINEPREFIX/drive_c/Zarnex"
rm -rf "$program"
mkdir -p "$program"
cp build/zarnex.com build/zarnex.exe "$program/"
cp -r build/Language "$program/"
wine build/zarnex_bench.exe large "$megabytes" "$shape" </dev/null
peak() { # peak resident size, in MB, of the Windows program run with these arguments
    local log
    log=$(mktemp)
    /usr/bin/time -f '%M' -o "$log" wine 'C:\Zarnex\zarnex.com' "$@" </dev/null >/dev/null 2>&1 || true
    echo "$(( $(tail -1 "$log") / 1024 )) MB"
    rm -f "$log"
}
echo "one value of $megabytes MB ($shape)"
echo "/scan peak: $(peak /scan)"
echo "/clean peak: $(peak /clean)"
for undo in "$program"/Backups/Removed*.reg; do
    [ -f "$undo" ] && echo "undo file: $(( $(stat -c %s "$undo") / 1024 / 1024 )) MB"
done
