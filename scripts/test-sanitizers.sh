#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $ZELVO_ASAN_DIR) and runs every test there. Any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
export ZELVO_BUILD_DIR=${ZELVO_ASAN_DIR:-build-asan}

# Test discovery runs the test programs during the build, so the options hold for both. Leak
# checking stays on: Qt, fontconfig and the offscreen platform leave nothing it reports.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

bash scripts/deps.sh
# build.sh configures only on the first run; these settings then stay in the cache.
bash scripts/build.sh -DZELVO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
bash scripts/test.sh
