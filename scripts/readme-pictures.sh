#!/usr/bin/env bash
# The README's pictures, made again from the program as it is: a demo business day in a private
# POS database, the board from build/ on a virtual 1024 x 768 display without a window manager
# (as a kitchen PC runs it), keys pressed with xdotool, the X server's screen saved and reduced
# to a small palette PNG in docs/pictures/.
#
#   bash scripts/readme-pictures.sh        (after scripts/build.sh)
#
# PLENVO_FB_ROOT / PLENVO_FB_PORT: the private server (default its own, port 3059, so that a
# test server on this machine is left alone).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/virtual-display.sh
export PLENVO_FB_ROOT=${PLENVO_FB_ROOT:-/var/tmp/plenvo-fb-pictures}
export PLENVO_FB_PORT=${PLENVO_FB_PORT:-3059}

pictures=docs/pictures
work=$(mktemp -d)
server=$(bash scripts/fbserver.sh start)
station=$(hostname | cut -c1-30)
mkdir -p "$pictures" "$work/board" "$work/tmp" "$work/screen"
cp build/src/plenvo build/src/ImageLoad.dll "$work/board/"
# The keys are switched on: the pictures of the key selection and the recall list need them.
printf '[SERVER]\r\nSERVERNAME=%s\r\nORDERTYPE=0\r\n[KEYS]\r\nENABLED=1\r\n' "$server" >"$work/board/Config.Ini"
# The table board's elapsed-time colours: from 20 minutes light green, from 40 orange, from 60 red.
printf '[BRON_TIX]\r\nColor01=13434828\r\nColor11=0\r\nTime01=20\r\nColor02=3381759\r\nColor12=0\r\nTime02=40\r\nColor03=255\r\nColor13=16777215\r\nTime03=60\r\nColor04=255\r\nColor14=16777215\r\nTime04=0\r\n' \
    >"$work/board/Option.ini"

xvfb=
board=
cleanup() {
    [[ -n $board ]] && kill "$board" 2>/dev/null
    sleep 0.5
    [[ -n $board ]] && kill -9 "$board" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display 1024x768 "$work/screen"
export TMPDIR=$work/tmp

# options "100 102 ...": this station's kitchen options, as the options window stores them.
options() {
    {
        echo "delete from ss_option_kitchen where op_kpc_name = '$station';"
        for option in "$@"; do
            echo "insert into ss_option_kitchen (op_idx, op_kpc_name, op_value_int, op_value_str," \
                "op_upd_dt, op_upd_empno, send_yn) values ('$option', '$station', 0, ''," \
                "'$(date '+%Y-%m-%d %H:%M:%S')', '0000', 'N');"
        done
        echo "commit;"
    } | isql-fb -q -user SYSDBA -password plumtrove "$server:qpax_svr" >/dev/null
}
start_board() {
    "$work/board/plenvo" >"$work/board.log" 2>&1 &
    board=$!
    sleep 6
}
stop_board() {
    kill "$board" 2>/dev/null || true
    wait "$board" 2>/dev/null || true
    board=
}
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep "${3:-2}"
}
# shoot NAME: the whole screen as the X server holds it.
shoot() {
    convert "xwd:$work/screen/Xvfb_screen0" -colors 192 +dither -strip "$pictures/$1.png"
    echo "readme-pictures: $pictures/$1.png" >&2
}

./build/tools/seed/plenvo-seed --server "$server" --lines 300 >/dev/null

options
start_board
shoot board
click 60 136 # the first line of the first order
shoot selected-line
click 941 738 # the completed orders
shoot completed-view
click 941 738 # back to the board
xdotool key 2 2 4 # the keys: next order twice, a line down
sleep 2
shoot keys-selection
xdotool key 6 # complete the selected order, then the recall list
sleep 3
xdotool key 0
sleep 2
shoot recall-list
xdotool key Escape
sleep 1
click 84 738  # the options window
shoot options
stop_board

# The demo day's guests all sat down in the morning; seat them minutes ago instead, so that the
# table board shows its colours: 8 minutes (no band), 27, 45 and 70.
today=$(date +%Y%m%d)
minutes=(8 27 45 70)
i=0
for table in $(echo "select distinct tbl_no from os_table_tag where sal_ymd = '$today' and
        vacancy = 'N' and tbl_no is not null;" |
    isql-fb -q -user SYSDBA -password plumtrove "$server:qpax_svr" | grep -E '^[0-9]{4}'); do
    seated=$(date -d "-${minutes[i % 4]} minutes" '+%Y-%m-%d %H:%M:%S')
    echo "update os_table_tag set reg_dt = '$seated' where sal_ymd = '$today' and tbl_no = '$table';
        commit;" | isql-fb -q -user SYSDBA -password plumtrove "$server:qpax_svr" >/dev/null
    i=$((i + 1))
done

options 100 102 # panel 6 with the totals of open items; table names from the kiosk's tags
start_board
shoot totals-panel
click 790 738 3 # the table board
shoot table-board
stop_board

du -ch "$pictures"/*.png | tail -1 >&2
