# Shared by ./zarnex, ./test and ./bench: install what is missing, build, and set up Wine.
# Sourced, not run.

ZARNEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZARNEX_PACKAGES=(cmake make wine wine64 g++-mingw-w64-x86-64-posix googletest xvfb xauth fonts-wine nsis nsis-doc wixl zip unzip)

# Installs the Debian packages that are not there yet (through sudo when not root).
zarnex_install() {
    local missing=() package
    for package in "${ZARNEX_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Configures and builds the Windows executables into build/: the targets named (the
# program alone is zarnex_files), or everything, the tests too. What make says of
# targets already built is left out: when nothing changed, nothing is printed.
zarnex_build() {
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    (
        set -o pipefail
        cd "$ZARNEX_ROOT" && cmake --preset mingw >/dev/null &&
            cmake --build --preset mingw "${targets[@]}" 2>&1 |
            { grep --line-buffered -v -e 'Built target' -e 'Consolidate compiler generated dependencies' || true; }
    )
}

# Wine's quiet defaults for our scripts: no debug chatter, no Mono or Gecko install prompts.
zarnex_wine_env() {
    export WINEARCH=win64
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
}

# Boots $WINEPREFIX if it is new. Output goes to /dev/null: Wine's service processes
# keep whatever they are handed open, and a pipe handed to them never closes.
zarnex_boot_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
    fi
    zarnex_wine_fonts
}

# A prefix of a tool's own ($1), booted when new, with one wineserver for the rest of
# the script (stopped when it exits) and its services started with their output sent
# nowhere.
zarnex_serve_prefix() {
    zarnex_wine_env
    export WINEPREFIX=$1
    zarnex_boot_prefix
    wineserver -p 2>/dev/null || true
    trap 'wineserver -k 2>/dev/null || true' EXIT
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

# Wine's own fonts (Debian's fonts-wine: Marlett for the title bar's buttons, Tahoma,
# MS Sans Serif) where this Wine looks for them: the prefix's Fonts folder. Fonts the
# prefix already has are left as they are.
zarnex_wine_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] || return 0
    for font in /usr/share/wine/fonts/*; do
        [ -e "$fonts/${font##*/}" ] || ln -s "$font" "$fonts/${font##*/}"
    done
}

# The version of the build (CMake's project version, which the version resource takes).
zarnex_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ZARNEX_ROOT/build/CMakeCache.txt"
}

# Builds the portable zip and the installer of the built program into $1:
# zarnex-<version>-win64.zip and zarnex-<version>-setup.exe. $2 names another version
# (the tests build an "older" installer of the same files).
zarnex_package() {
    local out version=${2:-$(zarnex_version)}
    out=$(realpath -m "$1")
    local stage="$out/stage-$version"
    rm -rf "$stage"
    mkdir -p "$stage/Zarnex/Language"
    cp "$ZARNEX_ROOT"/build/{zarnex.exe,zarnex.com,README.txt,LICENSE.txt} "$stage/Zarnex/"
    cp "$ZARNEX_ROOT"/res/Language/*.lng "$stage/Zarnex/Language/"
    rm -f "$out/zarnex-$version-win64.zip"
    (cd "$stage" && zip -q -r -X "$out/zarnex-$version-win64.zip" Zarnex)
    makensis -V2 -DVERSION="$version" -DFILES="$stage/Zarnex" -DICON="$ZARNEX_ROOT/res/pictures/zarnex.ico" \
        -DOUTFILE="$out/zarnex-$version-setup.exe" "$ZARNEX_ROOT/res/installer/zarnex.nsi" >&2
    rm -rf "$stage"
}
