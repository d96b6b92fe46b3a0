#!/usr/bin/env bash
# Soak run: the board on a virtual display (Xvfb, 1024x768, no window manager) against the
# private POS database while the POS simulator places a sale every second, with paging, the
# completed-orders view and item keys clicked at intervals. Every few seconds it samples the
# board's memory (resident set), open file descriptors and threads into a CSV.
#
#   bash scripts/soak.sh [MINUTES]       (default 30)
#
# Fails when the board ends early or when, between the baseline (the mean of the samples of the
# second minute; the first minute is warm-up) and the end (the mean of the last minute's
# samples), its resident memory grows by more than PLENVO_SOAK_RSS_MB (default 20 MiB), its
# descriptors by more than 4 or its threads by more than 4.
#
# PLENVO_SOAK_BUILD  build folder with the program and tools (default build; needs the targets
#                    plenvo, plenvo-seed and plenvo-pos-simulator)
# PLENVO_SOAK_DIR    where the run's files go (default <build>/soak): the CSV (samples.csv),
#                    the logs, the board's own folder
# PLENVO_SOAK_EVERY  seconds between two samples (default 5)
# PLENVO_FB_ROOT / PLENVO_FB_PORT: the private server (scripts/fbserver.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
build=${PLENVO_SOAK_BUILD:-build}
out=${PLENVO_SOAK_DIR:-$build/soak}
every=${PLENVO_SOAK_EVERY:-5}
rss_tolerance_kb=$((${PLENVO_SOAK_RSS_MB:-20} * 1024))
fd_tolerance=4
thread_tolerance=4
((minutes >= 3)) || { echo "soak: at least 3 minutes (warm-up, baseline, end)" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/board" "$out/tmp"
cp "$build/src/plenvo" "$build/src/ImageLoad.dll" "$out/board/"
server=$(bash scripts/fbserver.sh start)
"$build/tools/seed/plenvo-seed" --server "$server" --lines 300 >"$out/seed.log"
printf '[SERVER]\r\nSERVERNAME=%s\r\nORDERTYPE=0\r\n' "$server" >"$out/board/Config.Ini"

# A display of our own; the board's single-instance lock lives in our own temporary folder, so
# a board running elsewhere on this machine neither stops ours nor is stopped by it.
display=170
while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=:$display TMPDIR=$PWD/$out/tmp
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

simulator=""
board=""
cleanup() {
    [[ -n $board ]] && kill "$board" 2>/dev/null
    # The database client library ignores a polite end; the simulator holds nothing to save.
    [[ -n $simulator ]] && kill -9 "$simulator" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

"$build/tools/pos-simulator/plenvo-pos-simulator" --server "$server" --every 1 --keep 15 \
    >"$out/pos-simulator.log" 2>&1 &
simulator=$!
(cd "$out/board" && exec ./plenvo) >"$out/board.log" 2>&1 &
board=$!

# Screen positions (the window fills the 1024x768 screen): the paging keys, the completed-orders
# view, and panel 1's first line and item keys (the panels are 341 wide from y 71, their keys
# at y 280 inside).
click() { xdotool mousemove "$1" "$2" click 1 >/dev/null 2>&1 || true; }
prev_page=(394 737)
next_page=(635 737)
finish_view=(941 738)
panel1_line=(120 128)
panel1_done=(45 366)
panel1_cancel=(128 366)
panel1_all=(298 366)

csv=$out/samples.csv
echo "seconds,rss_kb,fds,threads" >"$csv"
start=$(date +%s)
end=$((start + minutes * 60))
tick=0
while (($(date +%s) < end)); do
    if ! kill -0 "$board" 2>/dev/null; then
        echo "soak: the board ended after $(($(date +%s) - start)) s (log: $out/board.log)" >&2
        exit 1
    fi
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$board/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$board/status")
    fds=$(find "/proc/$board/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    echo "$(($(date +%s) - start)),$rss,$fds,$threads" >>"$csv"

    # The cook's work, in a cycle of twelve samples (a minute at the default interval): the
    # pages forth and back, a line marked done, another cancelled, an order completed whole,
    # and a visit to the completed-orders view (a page forth there) and back.
    case $((tick % 12)) in
        0) click "${prev_page[@]}" ;;
        1) click "${next_page[@]}" ;;
        2) click "${prev_page[@]}" ;;
        3) click "${panel1_line[@]}"; sleep 0.3; click "${panel1_done[@]}" ;;
        5) click "${panel1_line[@]}"; sleep 0.3; click "${panel1_cancel[@]}" ;;
        7) click "${panel1_all[@]}" ;;
        9) click "${finish_view[@]}" ;;
        10) click "${next_page[@]}" ;;
        11) click "${finish_view[@]}" ;;
    esac
    tick=$((tick + 1))
    sleep "$every"
done

# Baseline: the second minute; end: the last minute.
awk -F, -v last=$((minutes * 60 - 60)) -v rt="$rss_tolerance_kb" -v ft="$fd_tolerance" \
    -v tt="$thread_tolerance" '
    NR == 1 { next }
    $1 >= 60 && $1 < 120 { br += $2; bf += $3; bt += $4; bn++ }
    $1 >= last { er += $2; ef += $3; et += $4; en++ }
    END {
        if (!bn || !en) { print "soak: too few samples"; exit 1 }
        br /= bn; bf /= bn; bt /= bn; er /= en; ef /= en; et /= en
        printf "soak: baseline (second minute) rss %.0f KiB, fds %.1f, threads %.1f\n", br, bf, bt
        printf "soak: end (last minute)        rss %.0f KiB, fds %.1f, threads %.1f\n", er, ef, et
        bad = 0
        if (er - br > rt) { print "soak: memory grew by " int(er - br) " KiB"; bad = 1 }
        if (ef - bf > ft) { print "soak: descriptors grew by " ef - bf; bad = 1 }
        if (et - bt > tt) { print "soak: threads grew by " et - bt; bad = 1 }
        exit bad
    }' "$csv"
echo "soak: ${minutes} min, $(($(wc -l <"$csv") - 1)) samples in $csv;" \
    "$(grep -c 'placed' "$out/pos-simulator.log" || true) sales placed"
