#!/usr/bin/env bash
# What a kitchen of many stations costs the POS server: N real boards (the program itself, on
# Qt's offscreen platform) against the private server, on a business day of 100,000 lines while
# the POS simulator places a sale every second; for each N with the primary keys alone and with
# the recommended indexes (plenvo-pos-indexes apply). Then the floor: N clients that ask the
# least a board can ask, one trivial read a second under the board's transaction discipline
# (plenvo-poll-client), with the recommended indexes: what polling the server costs it at all.
# The series "unweighed" (not run by default) has the recommended indexes beside indexes of the
# POS's own on the lines by day and product, the headers by day and state and the kitchen
# history by day and completion time, created on the emptied tables before the day is written
# and never given statistics: a POS's own indexes as its schema made them.
#
#   bash scripts/stations-bench.sh [N ...]        (as root; default 1 5 20 50)
#
# Each board has a folder of its own (its Config.Ini, its single-instance lock in a temporary
# folder of its own) and a station name of its own: it runs in a UTS namespace of its own
# (unshare --uts) with the host name KDS-<n>. Before measuring, MON$ATTACHMENTS must show the N
# boards with N distinct station names (the client sends the host name as MON$REMOTE_HOST).
# Over the measured seconds it takes:
#   - the server process's CPU time per second (/proc/<pid>/stat, utime + stime);
#   - the page fetches of all the boards' attachments per second (MON$IO_STATS);
#   - the round trips per board and tick: the data segments each board's connection sent to
#     the server (ss -ti, data_segs_out: one for each request the client waits for, a statement
#     executed, a fetch, a commit), and the transactions the boards started (MON$TRANSACTIONS
#     is no counter; the database's next transaction number, less the simulator's share
#     measured with no board running).
# A tick is the board's refresh timer: a second after the end of the previous refresh.
#
# PLENVO_STATIONS_BUILD    build folder (default build; targets plenvo, plenvo-seed,
#                          plenvo-pos-simulator, plenvo-pos-indexes, plenvo-poll-client)
# PLENVO_STATIONS_DIR      the run's files (default <build>/stations)
# PLENVO_STATIONS_SECONDS  measured seconds per run (default 60)
# PLENVO_STATIONS_WARMUP   seconds between the last board's attachment and the measurement
#                          (default 15)
# PLENVO_STATIONS_LINES    lines of the business day (default 100000)
# PLENVO_STATIONS_SERIES   the series to run (default "keys advice floor"; the floor follows
#                          advice when both run; "unweighed" rewrites the day)
# PLENVO_STATIONS_PIN      when 1, the server runs on the first core and the clients and the
#                          simulator on the others (taskset), so that the boards' own drawing
#                          does not take the server's core
# PLENVO_FB_ROOT / PLENVO_FB_PORT: the private server (scripts/fbserver.sh)
#
# Prints a Markdown table. Rewrites the day of the private database; leaves its indexes as the
# schema script builds them.
set -euo pipefail
cd "$(dirname "$0")/.."

counts=("$@")
((${#counts[@]})) || counts=(1 5 20 50)
build=${PLENVO_STATIONS_BUILD:-build}
out=${PLENVO_STATIONS_DIR:-$build/stations}
seconds=${PLENVO_STATIONS_SECONDS:-60}
warmup=${PLENVO_STATIONS_WARMUP:-15}
lines=${PLENVO_STATIONS_LINES:-100000}
read -ra all_series <<<"${PLENVO_STATIONS_SERIES:-keys advice floor}"
pin=${PLENVO_STATIONS_PIN:-0}
root=${PLENVO_FB_ROOT:-/var/tmp/plenvo-fb}
[[ $(id -u) == 0 ]] || { echo "stations-bench: needs root (unshare --uts)" >&2; exit 2; }

server=$(bash scripts/fbserver.sh start)
server_pid=$(cat "$root/firebird.pid")
clients_on=()
if [[ $pin == 1 ]]; then
    cores=$(nproc)
    ((cores > 1)) || { echo "stations-bench: PLENVO_STATIONS_PIN needs two cores" >&2; exit 2; }
    taskset -a -pc 0 "$server_pid" >/dev/null
    clients_on=(taskset -c "1-$((cores - 1))")
fi
password=$(sed -n 's/^PASSWORD=//p' scripts/fbserver.sh)
sql() { isql-fb -q -user SYSDBA -password "$password" "$server:qpax_svr"; }
# One value of a query: the last word isql prints.
value() { echo "set heading off; $1;" | sql | awk 'NF {v = $NF} END {print v}'; }

rm -rf "$out"
mkdir -p "$out"

simulator=""
boards=()
stop_boards() {
    ((${#boards[@]})) || return 0
    if [[ ${series:-} == floor ]]; then
        # A poll client holds nothing, and the client library ignores a polite end.
        kill -9 "${boards[@]}" 2>/dev/null || true
        wait "${boards[@]}" 2>/dev/null || true
        boards=()
        return 0
    fi
    kill "${boards[@]}" 2>/dev/null || true
    for pid in "${boards[@]}"; do
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    boards=()
}
stop_simulator() {
    # The database client library ignores a polite end; the simulator holds nothing to save.
    if [[ -n $simulator ]]; then
        kill -9 "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    simulator=""
}
start_simulator() {
    "${clients_on[@]}" "$build/tools/pos-simulator/plenvo-pos-simulator" --server "$server" \
        --every 1 --keep 15 \
        >>"$out/pos-simulator.log" 2>&1 &
    simulator=$!
}
schema_indexes="ix_os_order_h_state ix_os_order_prod ix_os_table_tag_open ix_kitchen_history_sale
    ix_set_kitchen_history_sale"
set_schema_indexes() {
    { for index in $schema_indexes; do echo "alter index $index $1;"; done; echo "commit;"; } | sql
}
# The unweighed series' indexes of the POS's own: name and definition.
pos_own_indexes=(
    "bench_pos_order_day_prod os_order (sal_ymd, prod_cd)"
    "bench_pos_order_h_day_state os_order_h (sal_ymd, buff_sw, pay_sw)"
    "bench_pos_kitchen_hist_day_done os_order_kitchen_history (sal_ymd, k_reg_dt)"
)
drop_pos_own_indexes() {
    local index
    for index in "${pos_own_indexes[@]}"; do
        echo "set heading off; select 'drop index ' || trim(rdb\$index_name) || ';' from rdb\$indices
              where rdb\$index_name = upper('${index%% *}');" | sql | grep 'drop index' || true
    done | { cat; echo "commit;"; } | sql
}
seed_day() {
    "$build/tools/seed/plenvo-seed" --server "$server" --lines "$lines" \
        --date "$(date +%Y%m%d)" >>"$out/seed.log"
}
cleanup() {
    stop_boards
    stop_simulator
    [[ $pin != 1 ]] || taskset -a -pc "0-$(($(nproc) - 1))" "$server_pid" >/dev/null 2>&1 || true
    "$build/tools/pos-indexes/plenvo-pos-indexes" drop --server "$server" >/dev/null 2>&1 || true
    drop_pos_own_indexes >/dev/null 2>&1 || true
    set_schema_indexes active >/dev/null 2>&1 || true
}
trap cleanup EXIT
# The day; the unweighed series writes its own.
[[ ${all_series[0]} == unweighed ]] || seed_day

# The indexes of a series, with every board and the simulator closed (kept statements hold
# what they use): the primary keys alone, or the keys and the recommended indexes; for the
# unweighed series the POS's own indexes made on the emptied tables, the day written again and
# the recommended indexes added, with no statistics computed since.
use_indexes() {
    stop_simulator
    "$build/tools/pos-indexes/plenvo-pos-indexes" drop --server "$server" >>"$out/indexes.log"
    drop_pos_own_indexes >>"$out/indexes.log"
    if [[ $1 == unweighed ]]; then
        set_schema_indexes inactive
        { echo "delete from os_order; delete from os_order_h; delete from os_order_setitem;"
          echo "delete from os_order_kitchen_history; commit;"
          echo "select count(*) from os_order; select count(*) from os_order_h;"
          echo "select count(*) from os_order_kitchen_history;"
          for index in "${pos_own_indexes[@]}"; do echo "create index ${index%% *} on ${index#* };"; done
          echo "commit;"; } | sql >>"$out/indexes.log"
        seed_day
        "$build/tools/pos-indexes/plenvo-pos-indexes" apply --yes --server "$server" \
            >>"$out/indexes.log"
        "$build/tools/pos-indexes/plenvo-pos-indexes" check --server "$server" \
            >>"$out/indexes.log" || true
        start_simulator
        return
    fi
    if [[ $1 == advice ]]; then
        set_schema_indexes active
        "$build/tools/pos-indexes/plenvo-pos-indexes" apply --yes --server "$server" \
            >>"$out/indexes.log"
    else
        set_schema_indexes inactive
    fi
    "$build/tools/pos-indexes/plenvo-pos-indexes" check --server "$server" >>"$out/indexes.log" ||
        true
    # Statistics for the day, as a database in service has them.
    echo "set heading off; select 'set statistics index ' || trim(rdb\$index_name) || ';'
          from rdb\$indices where coalesce(rdb\$system_flag, 0) = 0
          and coalesce(rdb\$index_inactive, 0) = 0;" | sql | grep 'set statistics' |
        { cat; echo "commit;"; } | sql
    start_simulator
}

start_board() {
    local n=$1 folder=$out/boards/$1
    mkdir -p "$folder/tmp"
    cp "$build/src/plenvo" "$build/src/ImageLoad.dll" "$folder/"
    printf '[SERVER]\r\nSERVERNAME=%s\r\nORDERTYPE=0\r\n[DISPLAY]\r\nSCALE=OFF\r\n' "$server" \
        >"$folder/Config.Ini"
    (cd "$folder" && TMPDIR=$PWD/tmp QT_QPA_PLATFORM=offscreen \
        exec "${clients_on[@]}" unshare --uts sh -c "hostname KDS-$n && exec ./plenvo") \
        >"$folder/board.log" 2>&1 &
    boards+=($!)
}

# The clients measured: the boards, or in the floor series the poll clients. The process name
# as ss shows it is cut to 15 characters.
start_poll_client() {
    "${clients_on[@]}" "$build/tools/poll-client/plenvo-poll-client" --server "$server" \
        >/dev/null 2>&1 &
    boards+=($!)
}
clients_are() {
    if [[ $series == floor ]]; then
        echo "a.mon\$remote_process containing 'plenvo-poll-client'"
    else
        echo "a.mon\$remote_process containing 'plenvo' and a.mon\$remote_process not containing 'plenvo-'"
    fi
}
client_process() { [[ $series == floor ]] && echo plenvo-poll-cli || echo plenvo; }

board_attachments() { value "select count(*) from mon\$attachments a where $(clients_are)"; }
board_stations() {
    value "select count(distinct a.mon\$remote_host) from mon\$attachments a where $(clients_are)"
}
board_fetches() {
    value "select coalesce(sum(s.mon\$page_fetches), 0) from mon\$attachments a
           join mon\$io_stats s on s.mon\$stat_id = a.mon\$stat_id where $(clients_are)"
}
next_transaction() { value "select mon\$next_transaction from mon\$database"; }
server_ticks() { awk '{print $14 + $15}' "/proc/$server_pid/stat"; }
# Data segments sent to the server by the boards' connections so far.
board_segments() {
    ss -tinpH state established "( dport = :${server##*/} )" 2>/dev/null |
        awk -v process="users:((\"$(client_process)\"," 'index($0, process) {board = 1; next}
             /users:/ {board = 0; next}
             board {for (i = 1; i <= NF; i++) if ($i ~ /^data_segs_out:/) {
                        split($i, f, ":"); sum += f[2] } board = 0 }
             END {print sum + 0}'
}

hz=$(getconf CLK_TCK)
results=$out/results.txt
: >"$results"
for series in "${all_series[@]}"; do
    # The floor keeps the recommended indexes and the simulator of advice when that ran before.
    if [[ $series != floor || -z $simulator ]]; then
        case $series in
            keys | unweighed) use_indexes "$series" ;;
            *) use_indexes advice ;;
        esac
        # The simulator's own transactions per second, with no board running.
        sleep 5
        tx0=$(next_transaction)
        sleep 20
        simulator_tx_per_s=$(echo "($(next_transaction) - $tx0) / 20" | bc -l)
    fi
    for n in "${counts[@]}"; do
        for i in $(seq "$n"); do
            if [[ $series == floor ]]; then start_poll_client; else start_board "$i"; fi
            sleep 0.2
        done
        for _ in $(seq 300); do
            [[ $(board_attachments) == "$n" ]] && break
            sleep 1
        done
        sleep "$warmup"
        if ! kill -0 "$simulator" 2>/dev/null; then
            echo "stations-bench: the POS simulator ended (log: $out/pos-simulator.log)" >&2
            exit 1
        fi
        attachments=$(board_attachments)
        stations=$(board_stations)
        # The poll clients share this machine's host name.
        if [[ $attachments != "$n" || ($series != floor && $stations != "$n") ]]; then
            echo "stations-bench: $n boards started, $attachments attachments with" \
                "$stations station names" >&2
            exit 1
        fi
        cpu0=$(server_ticks) fetch0=$(board_fetches) seg0=$(board_segments)
        tx0=$(next_transaction) t0=$(date +%s.%N)
        sleep "$seconds"
        cpu1=$(server_ticks) fetch1=$(board_fetches) seg1=$(board_segments)
        tx1=$(next_transaction) t1=$(date +%s.%N)
        # Fetches and segments are read a moment apart from the clock: the rates use the clock
        # of the whole interval.
        elapsed=$(echo "$t1 - $t0" | bc -l)
        alive=0
        for pid in "${boards[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
        printf '%s %s %s %s %s %s %s %s %s\n' "$series" "$n" "$alive" "$attachments/$stations" \
            "$(echo "($cpu1 - $cpu0) / $hz / $elapsed * 100" | bc -l)" \
            "$(echo "($fetch1 - $fetch0) / $elapsed" | bc -l)" \
            "$(echo "($seg1 - $seg0) / $n / $elapsed" | bc -l)" \
            "$(echo "(($tx1 - $tx0) / $elapsed - $simulator_tx_per_s) / $n" | bc -l)" \
            "$simulator_tx_per_s" >>"$results"
        stop_boards
        sleep 3
    done
done

echo
echo "| Clients | Indexes | Clients (running at the end) | Attachments / station names | Server CPU (% of a core) | Page fetches/s (clients) | Round trips per client and second | Transactions per client and second |"
echo "|---|---|---|---|---|---|---|---|"
while read -r series n alive names cpu fetches segs tx _; do
    printf '| %s | %s | %s (%s) | %s | %.2f | %.0f | %.1f | %.2f |\n' \
        "$([[ $series == floor ]] && echo "poll clients" || echo "boards")" \
        "$(case $series in keys) echo "keys alone" ;; unweighed) echo "recommended, POS's own unweighed" ;; *) echo "recommended" ;; esac)" \
        "$n" "$alive" "${names/\// / }" "$cpu" "$fetches" "$segs" "$tx"
done <"$results"
# The slope of the server's CPU over N, by least squares, for each series.
for series in "${all_series[@]}"; do
    awk -v s="$series" '$1 == s {n++; x += $2; y += $5; xx += $2 * $2; xy += $2 * $5}
        END {if (n > 1) {slope = (n * xy - x * y) / (n * xx - x * x);
             printf "%s: %.3f %% of a core per board, %.0f boards per core\n",
                    s, slope, (slope > 0 ? 100 / slope : 0)}}' "$results"
done
echo "(floor: clients polling once a second, not boards)"
