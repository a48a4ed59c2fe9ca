#!/usr/bin/env bash
# The fault soak: builds zelvo-soak in Release into build-bench/ (or $ZELVO_BENCH_DIR) and runs
# it offscreen for the given minutes (5), with an optional seed to repeat a run. Ends with one
# line per figure; exits 1 when a figure misses its target. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${ZELVO_BENCH_DIR:-build-bench}
[ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target zelvo-soak
# The backups of the soak's reads go to a data folder of their own.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data "$build/bench/soak/zelvo-soak" "$@"
