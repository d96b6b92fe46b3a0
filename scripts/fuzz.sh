#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 14 into build-fuzz/ and runs them.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target for SECONDS (default 60), starting
#                                                from its corpus in fuzz/corpus/<target>/; new
#                                                inputs go to build-fuzz/corpus/<target>/, a crash
#                                                to build-fuzz/artifacts/<target>/
#   bash scripts/fuzz.sh --regression [TARGET...] run each target once over its corpus (the test
#                                                command does this); fails on any crash
#
# PLENVO_FUZZ_BUILD names another build folder. Exits non-zero when a target crashes.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fuzz
seconds=60
if [[ ${1:-} == --regression ]]; then
    mode=regression
    shift
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
((${#targets[@]})) ||
    targets=(ini_profile pe_resources finish_ticket pager_frame version_file cabinet_names
        elf_version)

build=${PLENVO_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENVO_WERROR=ON \
    -DPLENVO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "${PLENVO_FUZZ_JOBS:-2}" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
    program=$build/fuzz/fuzz_$target
    seeds=fuzz/corpus/$target
    if [[ $mode == regression ]]; then
        if "$program" -runs=0 "$seeds" >"$build/fuzz/$target.log" 2>&1; then
            echo "fuzz regression: $target ok ($(find "$seeds" -type f | wc -l) inputs)"
        else
            echo "fuzz regression: $target FAILED (log: $build/fuzz/$target.log)" >&2
            tail -40 "$build/fuzz/$target.log" >&2
            failed+=("$target")
        fi
        continue
    fi
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    start=$(date +%s)
    status=0
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds" \
        >"$build/fuzz/$target.log" 2>&1 || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$target.log" |
        grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $target $(($(date +%s) - start)) s, $runs runs, corpus $(find "$corpus" -type f | wc -l), exit $status"
    if ((status)); then
        echo "fuzz: $target crashed (log: $build/fuzz/$target.log, input in $artifacts)" >&2
        grep -A30 '==ERROR\|runtime error\|deadly signal' "$build/fuzz/$target.log" | head -40 >&2 || true
        failed+=("$target")
    fi
done
if ((${#failed[@]})); then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
