#!/usr/bin/env bash
# A picture of what the screen shows while the board runs, as a kitchen PC runs it: the program
# in FOLDER (the executable `plenvo` with its Config.Ini and ImageLoad.dll) starts on an X
# display of its own without a window manager; after SECONDS (default 5) the X server's screen
# memory is saved as OUT (PNG); then the program is asked to end and the display stops.
# Usage: scripts/screenshot.sh FOLDER OUT.png [SECONDS]
set -euo pipefail
source "$(dirname "$0")/virtual-display.sh"
folder=$(cd "$1" && pwd)
out=$2
seconds=${3:-5}

memory=$(mktemp -d)
xvfb=
program=
cleanup() {
    [[ -n $program ]] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$memory"
}
trap cleanup EXIT

start_virtual_display 1024x768 "$memory"

(cd "$folder" && QT_QPA_PLATFORM=xcb exec ./plenvo) >/dev/null 2>&1 &
program=$!
sleep "$seconds"
convert "xwd:$memory/Xvfb_screen0" "$out"
echo "screenshot: $out ($DISPLAY)" >&2
