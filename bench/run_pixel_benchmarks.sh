#!/bin/sh
# Builds the benchmarks in Release and runs, on a virtual X server (Xvfb), the ones that need real
# windows: the latency from the pseudo-terminal to the average box's pixels beside the floor
# program's, the windows' CPU at the menu, in a reading step with nothing arriving and at one
# reading a second, and the start to the painted main menu and the peak memory while reading, each
# beside a bare Qt window's.
#   bench/run_pixel_benchmarks.sh [BUILD_DIR] [benchmark options]
# TAVO_BENCH_SECONDS shortens the CPU measurements. See bench/README.md.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build-bench"}
[ $# -gt 0 ] && shift

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVO_BUILD_BENCH=ON -DTAVO_BUILD_SIM=ON >/dev/null
cmake --build "$build_dir" --target tavo_benchmarks tavo tavo-fluorosim tavo_bare_window tavo_reading_probe

uptime
xvfb-run -a -s "-screen 0 1600x1200x24 -br" env QT_QPA_PLATFORM=xcb \
    "$build_dir/bench/tavo_benchmarks" --benchmark_counters_tabular=true \
    --benchmark_filter='PixelLatency|CpuOfWindows|StartToPainted|PeakMemoryWhileReading' "$@"
uptime
