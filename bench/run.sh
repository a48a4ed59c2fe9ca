#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ (or $ZELVO_BENCH_DIR) and runs them all,
# offscreen, and the start-up one again under Xvfb when xvfb-run is there. Every figure is a
# ratio measured side by side in the same run, or a count; the output ends with one line per
# figure, "name: value unit (target ...)". Never run as a test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${ZELVO_BENCH_DIR:-build-bench}
[ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)" \
    --target bench_exchange bench_operations bench_live_readout bench_live_chart \
        bench_silent_device bench_gui_freeze bench_startup
export QT_QPA_PLATFORM=offscreen
# The backups of the benchmarks' reads go to a data folder of their own.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME

log=$(mktemp)
trap 'rm -rf "$log" "$XDG_DATA_HOME"' EXIT
run() { "$@" | tee -a "$log"; }
run "$build/bench/bench_exchange"
run "$build/bench/bench_operations"
run "$build/bench/bench_live_readout" "${ZELVO_BENCH_LIVE_SECONDS:-30}"
run "$build/bench/bench_live_chart" "${ZELVO_BENCH_LIVE_SECONDS:-30}"
run "$build/bench/bench_silent_device"
run "$build/bench/bench_gui_freeze"
run "$build/bench/bench_startup"
if command -v xvfb-run >/dev/null; then
    run env QT_QPA_PLATFORM=xcb xvfb-run -a "$build/bench/bench_startup"
fi

echo
grep -E '^[a-z0-9_]+: .* \(target .*\)$' "$log"
