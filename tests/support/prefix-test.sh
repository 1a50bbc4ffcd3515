# Shared by the tests that run as scripts against a Wine prefix of their own. Sourced.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

# Ends the test: exit code 1 when any check failed.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# Boots a fresh prefix in $1 with a wineserver of its own for the rest of the test,
# headless, with Wine's services started with nowhere to send output (they keep what
# they are handed). No menu entries for the host's desktop: Start menu shortcuts
# stay in the prefix.
boot_private_prefix() {
    zarnex_wine_env
    export WINEPREFIX=$1 WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    unset DISPLAY
    # A server an earlier run left on this prefix ends before the prefix goes.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    zarnex_boot_prefix
    wineserver -p 2>/dev/null || true
    trap 'wineserver -k 2>/dev/null || true' EXIT
    wine cmd /c exit </dev/null >/dev/null 2>&1
    drive_c="$WINEPREFIX/drive_c"
}

# A fixture's arguments, <zarnex.exe> <Language folder> <work folder>: sets exe, language,
# work and here (the fixture's own folder), and makes the work folder anew and enters it.
fixture_arguments() {
    exe=$(realpath "$1")
    language=$(realpath "$2")
    work=$(realpath -m "$3")
    here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
}

# Zarnex in the booted prefix, as C:\Zarnex\zarnex.exe beside its Language folder.
install_zarnex() {
    mkdir -p "$drive_c/Zarnex"
    cp "$exe" "$drive_c/Zarnex/zarnex.exe"
    cp -r "$language" "$drive_c/Zarnex/Language"
}

# Appends root $1 as the registry editor exports it to $2: one section a paragraph,
# UTF-8, without the keys Wine changes by itself while it runs.
export_root() {
    wine regedit /e 'C:\export.reg' "$1" </dev/null >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$drive_c/export.reg" | tr -d '\r' | awk '
        /^\[/ { skip = ($0 ~ /DeviceClasses|Hardware Profiles|Temporary System Parameters/) }
        !skip { print }' >>"$2"
}
