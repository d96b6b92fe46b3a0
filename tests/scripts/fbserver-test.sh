#!/usr/bin/env bash
# The private server script on an instance of its own (own folder, own port): starting twice,
# after a killed server, and over a half-built database all end with a working qpax_svr.
set -euo pipefail
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/fbserver.sh
export PLENVO_FB_ROOT=$(mktemp -d /var/tmp/plenvo-fb-test.XXXXXX)
export PLENVO_FB_PORT=${PLENVO_FB_TEST_PORT:-3058}
trap 'bash "$script" stop >/dev/null 2>&1 || true; rm -rf "$PLENVO_FB_ROOT"' EXIT
# Every table of the schema script.
expected=$(grep -ci '^create table' "$(dirname "$script")/pos-schema.sql")

fail() { echo "FAIL: $*" >&2; exit 1; }
tables() {
    echo "select count(*) from rdb\$relations where rdb\$system_flag = 0;" |
        isql-fb -q -user SYSDBA -password plumtrove "127.0.0.1/$PLENVO_FB_PORT:qpax_svr" |
        tr -dc '0-9'
}

[[ $(bash "$script" start 2>/dev/null) == "127.0.0.1/$PLENVO_FB_PORT" ]] || fail "first start"
[[ $(tables) == "$expected" ]] || fail "schema incomplete: $(tables) tables"
bash "$script" start >/dev/null 2>&1 || fail "second start"
bash "$script" status >/dev/null || fail "status after start"

# A killed server leaves its pid file and lock files behind.
kill -9 "$(cat "$PLENVO_FB_ROOT/firebird.pid")"
sleep 0.5
bash "$script" status >/dev/null && fail "status of a killed server"
bash "$script" start >/dev/null 2>&1 || fail "start after a kill"
[[ $(tables) == "$expected" ]] || fail "database lost after a kill"

# A half-built database (a run killed while it was created) is built again.
bash "$script" stop >/dev/null 2>&1
head -c 8192 /dev/urandom >"$PLENVO_FB_ROOT/data/qpax_svr.fdb"
bash "$script" start >/dev/null 2>&1 || fail "start over a damaged database"
[[ $(tables) == "$expected" ]] || fail "damaged database not rebuilt"

bash "$script" stop >/dev/null 2>&1
bash "$script" status >/dev/null && fail "status after stop"
echo "fbserver script: all cases passed"
