#!/usr/bin/env bash
# Configures and builds into build/ (or $ZELVO_BUILD_DIR); a second run only rebuilds what changed.
# $ZELVO_BUILD_TARGETS, when set, names the only targets to build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZELVO_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
read -ra targets <<<"${ZELVO_BUILD_TARGETS:-}"
cmake --build "$build" -j"$(nproc)" ${targets[@]/#/--target=}
