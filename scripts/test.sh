#!/usr/bin/env bash
# Sets up what is missing, builds, starts the private POS database server and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
server=$(bash scripts/fbserver.sh start)
export PLENVO_TEST_SERVER=$server
(cd build && ctest --output-on-failure -j "$(nproc)")

# The fuzz targets (clang, build-fuzz/) once over their corpus in fuzz/corpus: every input that
# once crashed a parser stays there.
bash scripts/fuzz.sh --regression
