#!/bin/sh
# Builds the benchmarks in Release and runs them; prints each figure.
#   bench/run_benchmarks.sh [BUILD_DIR] [benchmark options, e.g. --benchmark_filter=Pass]
# TAVO_BENCH_SECONDS shortens the 30-second CPU measurements. See bench/README.md.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-bench"}
[ $# -gt 0 ] && shift

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVO_BUILD_BENCH=ON -DTAVO_BUILD_SIM=ON >/dev/null
cmake --build "$build_dir" --target tavo_benchmarks tavo tavo-fluorosim

QT_QPA_PLATFORM=offscreen "$build_dir/bench/tavo_benchmarks" --benchmark_counters_tabular=true "$@"
