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

# The Debian package: built, installed with dpkg, the installed board started on a virtual
# display, removed and installed again (scripts/package-test.sh; needs root).
bash scripts/package-test.sh

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), run
# after the normal run, never beside it: the database tests of both share the server. Any report
# fails its test; the only suppressions are the third-party leaks in scripts/lsan-suppressions.txt.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENVO_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The fuzz targets (clang, build-fuzz/) once over their corpus in fuzz/corpus: every input that
# once crashed a parser stays there.
bash scripts/fuzz.sh --regression
