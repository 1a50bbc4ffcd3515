#!/usr/bin/env bash
# What a Windows user downloads, tried under Wine in a fresh prefix of its own: the
# installer (silent install, its Apps & features entry, nothing of Zarnex listed by
# its own scan, silent uninstall that keeps the user's backups; an upgrade over an
# older version that keeps the settings) and the portable zip (unpacked anywhere, it
# runs from its own folder).
#
#   installer.sh <work folder>      (after the program is built)
set -euo pipefail

source "$(dirname "$0")/../support/prefix-test.sh"
work=$(realpath -m "$1")

rm -rf "$work"
mkdir -p "$work"
cd "$work"

step "packaging"
version=$(zarnex_version)
zarnex_package "$work" 2>/dev/null
zarnex_package "$work" 0.9.0 2>/dev/null # the same files, as an older release
for file in "zarnex-$version-setup.exe" "zarnex-$version-win64.zip" zarnex-0.9.0-setup.exe; do
    [ -s "$file" ] || fail "$file was not made"
done

step "booting a prefix of its own"
boot_private_prefix "$work/prefix"
program="$drive_c/Program Files/Zarnex"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zarnex.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarnex'
cp "zarnex-$version-setup.exe" "$drive_c/setup.exe"
cp zarnex-0.9.0-setup.exe "$drive_c/setup-0.9.0.exe"

# The data of a registry value as `reg query` shows it; empty when it is missing.
value() {
    wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
key_exists() { wine reg query "$1" </dev/null >/dev/null 2>&1; }

# The installed program's uninstaller, silent; it finishes from a copy of itself, so
# the test waits for it to take its own file away.
uninstall() {
    wine 'C:\Program Files\Zarnex\uninstall.exe' /S </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
    for _ in $(seq 120); do
        [ -e "$program/uninstall.exe" ] || return 0
        sleep 0.5
    done
    fail "the uninstaller did not finish"
}

# What a scan with the given program lists that names Zarnex.
listed_of_zarnex() {
    local code=0
    wine "$1" /scan </dev/null >scan.out 2>scan.err || code=$?
    [ "$code" -le 1 ] || fail "$1 /scan ended with exit code $code: $(cat scan.err)"
    grep -i 'zarnex' scan.out || true
}

step "installing silently"
wine 'C:\setup.exe' /S </dev/null >/dev/null 2>&1 || fail "the installer failed"
for file in zarnex.exe zarnex.com uninstall.exe README.txt LICENSE.txt Language/English.lng Language/Russian.lng; do
    [ -f "$program/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start menu shortcut"
# In a console "zarnex" is the console companion: waited for, its exit code kept.
code=0
WINEPATH='C:\Program Files\Zarnex' wine cmd /c zarnex /no-such-switch </dev/null >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || fail "zarnex /no-such-switch in a console ended with exit code $code, not 2"
while IFS='|' read -r name expected; do
    [ "$(value "$uninstall_key" "$name")" = "$expected" ] ||
        fail "Apps & features: $name is '$(value "$uninstall_key" "$name")', not '$expected'"
done <<EOF
DisplayName|Zarnex
DisplayVersion|$version
Publisher|Zarnex developers
DisplayIcon|"C:\\Program Files\\Zarnex\\zarnex.exe",0
InstallLocation|C:\\Program Files\\Zarnex
UninstallString|"C:\\Program Files\\Zarnex\\uninstall.exe"
QuietUninstallString|"C:\\Program Files\\Zarnex\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
size=$(value "$uninstall_key" EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 100 ] || fail "Apps & features: EstimatedSize is '$size'"
listed=$(listed_of_zarnex 'C:\Program Files\Zarnex\zarnex.exe')
[ -z "$listed" ] || fail "the installed program's scan lists Zarnex: $listed"

step "uninstalling silently keeps the backups"
mkdir -p "$program/Backups"
echo 'Windows Registry Editor Version 5.00' >"$program/Backups/Registry(12-13-2026)'1-2-3.reg"
wine reg add 'HKLM\Software\Zarnex' /v Language /d English.lng /f </dev/null >/dev/null 2>&1
uninstall
for file in zarnex.exe zarnex.com uninstall.exe README.txt LICENSE.txt Language; do
    [ ! -e "$program/$file" ] || fail "left behind: $file"
done
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is left"
key_exists "$uninstall_key" && fail "the Apps & features entry is left"
key_exists 'HKLM\Software\Zarnex' && fail "the settings key is left"
[ -f "$program/Backups/Registry(12-13-2026)'1-2-3.reg" ] || fail "the backup was removed"
for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    wine regedit /e 'C:\export.reg' "$root" </dev/null >/dev/null 2>&1
    left=$(iconv -f UTF-16LE -t UTF-8 "$drive_c/export.reg" | grep -i 'zarnex' || true)
    [ -z "$left" ] || fail "left in $root: $left"
done

step "the portable zip runs from wherever it is unpacked"
mkdir -p "$drive_c/Portable Apps"
unzip -q "zarnex-$version-win64.zip" -d "$drive_c/Portable Apps"
portable='C:\Portable Apps\Zarnex\zarnex.exe'
for file in zarnex.exe zarnex.com README.txt LICENSE.txt Language/English.lng Language/Russian.lng; do
    [ -f "$drive_c/Portable Apps/Zarnex/$file" ] || fail "not in the zip: $file"
done
listed=$(listed_of_zarnex "$portable")
[ -z "$listed" ] || fail "after the uninstall, the scan lists Zarnex: $listed"
# Its undo file goes into its own folder's Backups.
wine reg add 'HKCU\Software\PortableCheck' /v Broken /d 'C:\nowhere\broken.exe' /f </dev/null >/dev/null 2>&1
wine "$portable" /clean </dev/null >clean.out 2>&1 || fail "the portable /clean failed: $(cat clean.out)"
ls "$drive_c/Portable Apps/Zarnex/Backups/"Removed*.reg >/dev/null 2>&1 ||
    fail "the portable program kept its undo file elsewhere: $(cat clean.out)"

step "an upgrade keeps the settings and the backups"
wine 'C:\setup-0.9.0.exe' /S </dev/null >/dev/null 2>&1 || fail "the older installer failed"
[ "$(value "$uninstall_key" DisplayVersion)" = 0.9.0 ] || fail "the older version is not installed"
wine reg add 'HKLM\Software\Zarnex' /v Language /d Russian.lng /f </dev/null >/dev/null 2>&1
wine reg add 'HKLM\Software\Zarnex' /v AutoClean /d True /f </dev/null >/dev/null 2>&1
echo 'Windows Registry Editor Version 5.00' >"$program/Backups/Removed(12-13-2026)'4-5-6.reg"
wine 'C:\setup.exe' /S </dev/null >/dev/null 2>&1 || fail "the upgrade failed"
[ "$(value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "the upgrade did not change the version"
[ "$(value 'HKLM\Software\Zarnex' Language)" = Russian.lng ] || fail "the upgrade lost the chosen language"
[ "$(value 'HKLM\Software\Zarnex' AutoClean)" = True ] || fail "the upgrade lost the automatic cleanup"
[ -f "$program/Backups/Removed(12-13-2026)'4-5-6.reg" ] || fail "the upgrade lost an undo file"
[ -f "$program/zarnex.exe" ] || fail "the upgrade left no program"
uninstall

finish
