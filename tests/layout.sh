#!/usr/bin/env bash
# The source's rooms include one another one way only: a file may include its own
# room's headers and those of the rooms below it, never a room above it or beside it,
# and no two files include each other's headers.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}

# Each room and its floor; rooms on one floor stand beside each other.
declare -A floor=(
    [win]=0
    [registry]=1 [lang]=1 [controls]=1
    [backup]=2 [readings]=2
    [entries]=3
    [leftovers]=4
    [removal]=5 [scan]=5
    [results]=6 [program]=6
    [window]=7 [console]=7
    [app]=8
)

faults=0
declare -A includes # "room/File" -> the "room/File"s its header and source include
for file in "$src"/*/*.h "$src"/*/*.cpp; do
    room=$(basename "$(dirname "$file")")
    if [ -z "${floor[$room]+set}" ]; then
        echo "$file: the room '$room' has no floor in tests/layout.sh" >&2
        faults=$((faults + 1))
        continue
    fi
    unit="$room/$(basename "${file%.*}")"
    unit=${unit%%.*} # frmMain.Scan.cpp is part of frmMain
    while IFS= read -r included; do
        other=${included%%/*}
        [ -n "${floor[$other]+set}" ] || continue
        includes[$unit]+=" ${included%.h}"
        [ "$other" = "$room" ] && continue
        if [ "${floor[$other]}" -ge "${floor[$room]}" ]; then
            echo "$file includes $included: $other is not below $room" >&2
            faults=$((faults + 1))
        fi
    done < <(sed -n 's/^#include "\([a-z]*\/[A-Za-z0-9_.]*\.h\)".*/\1/p' "$file")
done

for unit in "${!includes[@]}"; do
    for other in ${includes[$unit]}; do
        [ "$other" != "$unit" ] || continue
        case " ${includes[$other]:-} " in
        *" $unit "*)
            [[ "$unit" < "$other" ]] && echo "$unit and $other include each other" >&2 && faults=$((faults + 1))
            ;;
        esac
    done
done

[ "$faults" -eq 0 ] || exit 1
echo "layout: every include runs down or within its room"
