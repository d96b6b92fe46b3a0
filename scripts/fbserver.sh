#!/usr/bin/env bash
# Private Firebird 3 server for tests and the demo: its own folder, its own port on 127.0.0.1,
# the alias qpax_svr. It never touches the system's Firebird service.
#
#   scripts/fbserver.sh start | stop | status | recreate
#
# PLENVO_FB_ROOT  folder of the instance   (default: /var/tmp/plenvo-fb)
# PLENVO_FB_PORT  TCP port on 127.0.0.1    (default: 3057)
set -euo pipefail

ROOT=${PLENVO_FB_ROOT:-/var/tmp/plenvo-fb}
PORT=${PLENVO_FB_PORT:-3057}
PASSWORD=plumtrove
LIBDIR=/usr/lib/x86_64-linux-gnu/firebird/3.0
SCHEMA=$(cd "$(dirname "$0")" && pwd)/pos-schema.sql
DB=$ROOT/data/qpax_svr.fdb
PIDFILE=$ROOT/firebird.pid

export FIREBIRD=$ROOT FIREBIRD_LOCK=$ROOT/lock FIREBIRD_TMP=$ROOT/tmp

log() { echo "fbserver: $*" >&2; }

running() {
    [[ -f $PIDFILE ]] || return 1
    local pid
    pid=$(cat "$PIDFILE" 2>/dev/null) || return 1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && grep -q firebird "/proc/$pid/cmdline" 2>/dev/null
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

isql_remote() { isql-fb -q -user SYSDBA -password "$PASSWORD" "$@"; }

layout() {
    mkdir -p "$ROOT"/{data,lock,tmp}
    for entry in plugins intl UDF lib firebird.msg; do
        ln -sfn "$LIBDIR/$entry" "$ROOT/$entry"
    done
    cat >"$ROOT/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $PORT
ServerMode = Super
SecurityDatabase = $ROOT/security.db
AuthServer = Srp, Legacy_Auth
UserManager = Srp
WireCrypt = Enabled
CONF
    cat >"$ROOT/databases.conf" <<CONF
security.db = $ROOT/security.db
qpax_svr = $DB
CONF
    cp /etc/firebird/3.0/plugins.conf "$ROOT/plugins.conf"
    [[ -f /etc/firebird/3.0/fbintl.conf ]] && cp /etc/firebird/3.0/fbintl.conf "$ROOT/fbintl.conf"
    if [[ ! -f $ROOT/security.ok ]]; then
        cp /var/lib/firebird/3.0/system/security3.fdb "$ROOT/security.db"
        echo "create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;" |
            isql-fb -q -user SYSDBA "$ROOT/security.db" >/dev/null
        touch "$ROOT/security.ok"
    fi
}

schema_complete() {
    # The database was built from this very schema script (a changed script rebuilds it), and
    # completely: the script's last statement creates the marker table.
    [[ -f $DB && "$(cat "$ROOT/data/schema.sha" 2>/dev/null)" == "$(sha1sum <"$SCHEMA")" ]] &&
        echo "select count(*) from SCHEMA_READY;" |
        isql_remote "127.0.0.1/$PORT:qpax_svr" >/dev/null 2>&1
}

create_database() {
    # Built under a temporary name and renamed when complete, so a killed run never leaves a
    # database that looks finished.
    local tmp=$ROOT/data/qpax_svr.building.fdb
    rm -f "$tmp"
    echo "create database '127.0.0.1/$PORT:$tmp' page_size 8192; commit;" | isql_remote >/dev/null
    isql_remote -bail "127.0.0.1/$PORT:$tmp" -i "$SCHEMA" >/dev/null
    mv -f "$tmp" "$DB"
    sha1sum <"$SCHEMA" >"$ROOT/data/schema.sha"
    log "database qpax_svr created"
}

start() {
    layout
    if running; then
        :
    else
        # A killed run may have left a pid file and lock files behind.
        rm -f "$PIDFILE" "$ROOT"/lock/* 2>/dev/null || true
        if listening; then
            log "port $PORT is used by another program"; exit 1
        fi
        nohup /usr/sbin/firebird >"$ROOT/server.log" 2>&1 &
        echo $! >"$PIDFILE"
        for _ in $(seq 100); do listening && break; sleep 0.1; done
        listening || { log "server did not start, see $ROOT/server.log"; exit 1; }
        log "started on 127.0.0.1/$PORT (pid $(cat "$PIDFILE"))"
    fi
    schema_complete || { rm -f "$DB"; create_database; }
    echo "127.0.0.1/$PORT"
}

stop() {
    if running; then
        local pid
        pid=$(cat "$PIDFILE")
        kill "$pid"
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        log "stopped"
    fi
    rm -f "$PIDFILE"
}

case ${1:-} in
start) start ;;
stop) stop ;;
status)
    if running && listening; then echo "running on 127.0.0.1/$PORT"; else echo "stopped"; exit 3; fi ;;
recreate)
    start >/dev/null
    rm -f "$DB" && create_database
    echo "127.0.0.1/$PORT" ;;
*) echo "usage: $0 start|stop|status|recreate" >&2; exit 2 ;;
esac
