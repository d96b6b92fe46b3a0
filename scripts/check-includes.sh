#!/usr/bin/env bash
# Fails when an include breaks the direction of the tree's dependencies:
#   platform   includes nothing of ours;
#   db         only platform;
#   board, options, orders, devices, tables, update, posindex   never app;
#   a window's header (U_*.h, other than the INI component U_IniInfo.h) only from app and from
#   other windows (U_*.cpp / U_*.h).
# The tree's two roots, src/base and src/gui, share the subsystem folders; that base never
# reaches gui is the compiler's check (gui is not on base's include path, Widgets not linked).
# Prints every offending line and exits 1 when there is one. Checks the project's src/, or the
# folder given as the first argument.
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

subsystems='app|db|board|orders|devices|tables|options|update|posindex|platform'
failed=0

while IFS= read -r file; do
    within=${file#base/}
    within=${within#gui/}
    folder=${within%%/*}
    base=$(basename "$file")
    while IFS= read -r line; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
        [[ $target == */* ]] || continue
        target_folder=${target%%/*}
        [[ $target_folder =~ ^($subsystems)$ ]] || continue
        target_base=$(basename "$target")
        why=
        case $folder in
        platform) [[ $target_folder == platform ]] || why="platform includes nothing of ours" ;;
        db) [[ $target_folder =~ ^(db|platform)$ ]] || why="db includes only platform" ;;
        board | options | orders | devices | tables | update | posindex)
            [[ $target_folder == app ]] && why="$folder never includes app" ;;
        esac
        if [[ -z $why && $target_base == U_*.h && $target_base != U_IniInfo.h &&
            $folder != app && $base != U_* ]]; then
            why="only app and windows include a window's header"
        fi
        if [[ -n $why ]]; then
            echo "src/$file: #include \"$target\": $why"
            failed=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

exit $failed
