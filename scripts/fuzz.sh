#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour checks on) into
# build-fuzz, and runs each for the given time:
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]      targets: serial configuration station_file ctd script editor station_rows
# Each starts from its seed corpus in tests/fuzz/corpus/TARGET and grows a working corpus in
# build-fuzz/corpus/TARGET. A crash or hang leaves its input in build-fuzz/crashes/TARGET and ends
# the script with an error: copy that input into tests/fuzz/corpus/TARGET (the test suite replays
# it from then on) and mend the fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(serial configuration station_file ctd script editor station_rows)

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_FUZZ=ON \
    -DTAVO_BUILD_BENCH=OFF -DTAVO_BUILD_SIM=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
# Leaks at exit of a fuzz run are the program's static state, not faults of an input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failed=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    echo "== $target for ${seconds}s"
    if ! "$build/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" 2>"$build/$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/$target.log"
    else
        grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$build/$target.log" || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "found faults in: ${failed[*]} (inputs in $build/crashes/)"
    exit 1
fi
