#!/usr/bin/env bash
# Installs what is missing, builds, starts the device simulator and opens the tool connected to
# the simulator's port. The simulator stops when the tool closes.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found. On a machine without a screen run it under a virtual one:" >&2
    echo "    xvfb-run -a bash scripts/run.sh" >&2
    exit 1
fi

bash scripts/deps.sh
bash scripts/build.sh
build=${ZELVO_BUILD_DIR:-build}

log=$(mktemp)
"$build/sim/zelvo-sim" </dev/null >"$log" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true; rm -f "$log"' EXIT
# The simulator's first line is its port, printed once it is registered.
for _ in $(seq 50); do
    [ -s "$log" ] && break
    sleep 0.1
done
port=$(head -n 1 "$log")
echo "Simulator: $port"
"$build/app/zelvo" --port "$port"
