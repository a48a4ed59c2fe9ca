#!/usr/bin/env bash
# Configures and builds into build/ (or $ZELVO_BUILD_DIR); a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZELVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
