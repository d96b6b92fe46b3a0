#!/usr/bin/env bash
# The Debian package as an installer meets it: built from build/, installed into this machine
# with dpkg, the installed board started on a virtual display (no window manager, as a kitchen
# PC runs it) against the test POS server at 1024 x 768 and at 1920 x 1080, the kiosk runner
# restarting a board that was killed, and the store's files (Config.Ini, Option.ini, its own
# sound) kept through removal and a new installation; purging removes them.
#
#   PLENVO_TEST_SERVER=127.0.0.1/3057 bash scripts/package-test.sh
#
# Needs root. On a machine where the package is already installed it changes nothing and says
# so. The screen pictures stay in build/package-test/ to be looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/virtual-display.sh

server=${PLENVO_TEST_SERVER:?the test POS server, as scripts/fbserver.sh start prints it}
folder=/opt/plenvo
out=$PWD/build/package-test
fail() {
    echo "package-test: FAILED: $*" >&2
    exit 1
}

if ((EUID != 0)); then
    echo "package-test: skipped (installing a package needs root)" >&2
    exit 0
fi
if dpkg-query -W -f='${Status}' plenvo 2>/dev/null | grep -q "install ok installed"; then
    echo "package-test: skipped (plenvo is installed on this machine; left as it is)" >&2
    exit 0
fi

rm -rf "$out"
mkdir -p "$out/tmp"
(cd build && cpack -G DEB >"$out/cpack.log")
package=$(ls build/plenvo_*.deb)

xvfb=
board=
cleanup() {
    [[ -n $board ]] && kill -9 "$board" 2>/dev/null
    # The kiosk runner first, or it would start the board again.
    pkill -9 -f "$folder/plenvo-kiosk" 2>/dev/null || true
    pkill -9 -f "^$folder/plenvo" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    # Never leave the test's installation behind.
    dpkg -P plenvo >/dev/null 2>&1 || true
}
trap cleanup EXIT

# start_display WxH: a display of its own whose screen memory is $out/screen/Xvfb_screen0.
start_display() {
    rm -rf "$out/screen"
    start_virtual_display "$1" "$out/screen"
}
stop_display() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
}
# board_window: "WxH+X+Y" of the board's window once it is on the screen, or nothing.
board_window() {
    xwininfo -root -children 2>/dev/null | awk '/"주문현황"/ { print $(NF-1); exit }'
}
wait_for_board() {
    for _ in $(seq 150); do
        [[ -n $(board_window) ]] && return 0
        sleep 0.2
    done
    fail "the installed board did not show on the screen ($1)"
}
# run_board WxH NAME [X Y]: the installed board on a screen of that size; its picture as
# NAME.png; with X Y (the options key on that screen), the options window opened too and the
# number of windows exactly where the board is in $covering.
run_board() {
    start_display "$1"
    TMPDIR=$out/tmp "$folder/plenvo" >"$out/$2.log" 2>&1 &
    board=$!
    wait_for_board "$1"
    # Two refreshes after the window is up: the panels are filled.
    sleep 4
    kill -0 "$board" 2>/dev/null || fail "the installed board ended on its own ($1)"
    # Grown boards start themselves again: under their own name still, for ps and pkill.
    [[ $(cat "/proc/$board/comm") == plenvo ]] ||
        fail "the board runs as '$(cat "/proc/$board/comm")', not plenvo ($1)"
    geometry=$(board_window)
    convert "xwd:$out/screen/Xvfb_screen0" "$out/$2.png"
    # The options window (as large as the board) opened by its key: it must cover the board.
    if [[ -n ${3:-} ]]; then
        xdotool mousemove $3 click 1
        sleep 2
        convert "xwd:$out/screen/Xvfb_screen0" "$out/$2-options.png"
        covering=$(xwininfo -root -children | grep -c " ${geometry%%+*}+${geometry#*+} " || true)
    fi
    kill "$board"
    wait "$board" 2>/dev/null || true
    board=
    stop_display
}

echo "package-test: installing $package" >&2
dpkg -i "$package" >"$out/dpkg-install.log" 2>&1 || fail "dpkg -i (see $out/dpkg-install.log)"
[[ -x $folder/plenvo && -f $folder/ImageLoad.dll && -f $folder/wav/Sound.wav ]] ||
    fail "the program, its pictures or the shipped sound are missing in $folder"
[[ $(stat -c %G:%a "$folder") == plenvo:2775 ]] || fail "$folder is not writable by group plenvo"

# A business day of our own on the test server (the tests before may have left any state).
build/tools/seed/plenvo-seed --server "$server" --lines 300 >"$out/seed.log"
# The store's set-up, as the settings dialog and the options would leave it.
printf '[SERVER]\r\nSERVERNAME=%s\r\nORDERTYPE=0\r\n' "$server" >"$folder/Config.Ini"
printf '[PRINTER]\r\nDTR_DSR=1\r\n' >"$folder/Option.ini"
printf 'RIFF the store own alert' >"$folder/wav/Sound.wav"

run_board 1024x768 board-1024
[[ $geometry == 1024x768+0+0 ]] || fail "at 1024x768 the board is at $geometry"
grep -q "^SERVERNAME=$server" "$folder/Config.Ini" ||
    fail "the installed board could not reach the server (it cleared SERVERNAME)"

# On a larger screen the whole board grows to the screen's height, keeps 4:3 and is centred;
# shrunk back to 1024 x 768 it must look like the board at its own size (the clock masked, both
# softened so that the edges of resampled text do not count: the same board comes out near 0.01,
# one moved by 5 pixels above 0.12).
run_board 1920x1080 board-1920 "358 1038"
[[ $geometry == 1440x1080+240+0 ]] || fail "at 1920x1080 the board is at $geometry, not 1440x1080+240+0"
((covering == 2)) || fail "at 1920x1080 the options window does not lie exactly over the board"
convert "$out/board-1920.png" -crop 1440x1080+240+0 +repage -resize 1024x768! \
    -fill black -draw "rectangle 200,10 400,70" -blur 0x2 "$out/board-1920-shrunk.png"
convert "$out/board-1024.png" -fill black -draw "rectangle 200,10 400,70" -blur 0x2 \
    "$out/board-1024-masked.png"
# (compare exits non-zero whenever the pictures differ at all.)
difference=$({ compare -metric RMSE "$out/board-1024-masked.png" "$out/board-1920-shrunk.png" \
    null: 2>&1 || true; } | sed -E 's/.*\((.*)\)/\1/')
echo "package-test: 1920x1080 shrunk against 1024x768: normalised RMSE $difference" >&2
awk -v d="$difference" 'BEGIN { exit !(d < 0.04) }' ||
    fail "the scaled board does not match the board at its own size (RMSE $difference)"

# The kiosk runner starts a killed board again and ends with a board that ends normally.
start_display 1024x768
TMPDIR=$out/tmp "$folder/plenvo-kiosk" >"$out/kiosk.log" 2>&1 &
runner=$!
wait_for_board kiosk
first=$(pgrep -f "^$folder/plenvo$")
kill -9 "$first"
for _ in $(seq 100); do
    second=$(pgrep -f "^$folder/plenvo$" || true)
    [[ -n $second && $second != "$first" ]] && break
    sleep 0.1
done
[[ -n $second && $second != "$first" ]] || fail "the kiosk runner did not start the killed board again"
wait_for_board "kiosk, again"
kill "$second"
for _ in $(seq 100); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$runner" 2>/dev/null && fail "the kiosk runner goes on after the board ended normally"
stop_display

config=$(sha256sum "$folder/Config.Ini" "$folder/Option.ini" "$folder/wav/Sound.wav")
dpkg -r plenvo >"$out/dpkg-remove.log" 2>&1 || fail "dpkg -r"
[[ ! -e $folder/plenvo ]] || fail "the program is still there after removal"
sha256sum --quiet -c <<<"$config" || fail "removing the package changed the store's files"
dpkg -i "$package" >"$out/dpkg-reinstall.log" 2>&1 || fail "dpkg -i again"
sha256sum --quiet -c <<<"$config" || fail "installing again changed the store's files"
dpkg -P plenvo >"$out/dpkg-purge.log" 2>&1 || fail "dpkg -P"
[[ ! -e $folder ]] || fail "$folder is still there after purging"
echo "package-test: passed" >&2
