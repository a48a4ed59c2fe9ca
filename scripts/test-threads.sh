#!/usr/bin/env bash
# The device session's tests and its jobs' built with ThreadSanitizer into build-tsan/ (or $ZELVO_TSAN_DIR)
# and run there: its thread and queue, against the simulator over a pseudo-terminal. Any report
# outside Qt's own internals (scripts/tsan.supp) fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${ZELVO_TSAN_DIR:-build-tsan}
[ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
cmake --build "$build" -j"$(nproc)" --target tst_device_worker tst_device_requests tst_device_verified_write tst_device_learning_job
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/scripts/tsan.supp"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^device_(worker|requests|verified_write|learning_job)$'
