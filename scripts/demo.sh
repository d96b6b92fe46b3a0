#!/usr/bin/env bash
# Sets up what is missing, builds, starts the private POS database server with a demo business
# day, starts the POS simulator that keeps placing sales, and runs the board against it.
# Without a display, the board runs on a virtual one (:99).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
server=$(bash scripts/fbserver.sh start)
./build/tools/seed/plenvo-seed --server "$server" --lines 300

# The board finds its server in Config.Ini next to the executable; a missing or cleared server
# name (the board clears it when the server could not be reached) points at the demo server.
config=build/src/Config.Ini
if [[ ! -f $config ]] || ! grep -q '^SERVERNAME=[^[:space:]]' "$config"; then
    printf '[SERVER]\r\nSERVERNAME=%s\r\nORDERTYPE=0\r\n' "$server" >"$config"
fi

if [[ -z ${DISPLAY:-} ]]; then
    export DISPLAY=:99
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb :99 -screen 0 1024x768x24 >/dev/null 2>&1 &
        sleep 1
    fi
    echo "demo: no display; the board runs on the virtual display :99" >&2
fi
# The POS terminals: a sale every few seconds while the board runs (log in build/pos-simulator.log).
./build/tools/pos-simulator/plenvo-pos-simulator --server "$server" >build/pos-simulator.log 2>&1 &
simulator=$!
# The database client library ignores a polite end; the simulator holds nothing worth saving.
trap 'kill -9 $simulator 2>/dev/null || true' EXIT
./build/src/plenvo
