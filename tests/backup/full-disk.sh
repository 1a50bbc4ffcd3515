#!/usr/bin/env bash
# Runs the full-disk tests on a 1 MB file system of their own, a tmpfs mounted here.
# Mounting needs root: without it the test is skipped (exit code 77).
#   full-disk.sh <zarnex_tests.exe>
set -uo pipefail
tests=$1
disk=$(mktemp -d /tmp/zarnex-small-disk.XXXXXX)
if ! mount -t tmpfs -o size=1m zarnex-small-disk "$disk" 2>/dev/null; then
    rmdir "$disk"
    echo "cannot mount a small file system here (not root): skipped"
    exit 77
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT
ZARNEX_SMALL_DISK=$disk wine "$tests" --gtest_filter='FullDisk*:FullBackups*' </dev/null
