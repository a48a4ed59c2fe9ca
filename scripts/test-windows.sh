#!/usr/bin/env bash
# The Windows serial layer under Wine. Cross-builds the Qt-free core and its tests with MinGW
# (scripts/build-windows-core.sh) and runs them under Wine against a null-modem pair of COM
# ports; then the link probe, on Linux and under Wine, against the simulator as each of its
# faults makes it misbehave: outcomes only, timings are for bench/wine-link.sh. A fresh Wine
# prefix each run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-lab.sh
lab_start

ZELVO_TEST_PORT=COM6 ZELVO_TEST_PEER_PORT=COM7 ZELVO_TEST_MISSING_PORT=COM8 \
    ctest --test-dir "$LAB_WINDOWS" --output-on-failure --no-tests=error -j"$(nproc)"

# End to end: the same exchanges through the link probe on Linux, then under Wine.
# fault typed to the simulator | settings reads | their outcomes, as an extended regex
cases=(
    "ok|200|(good ){199}good"
    "silent|2|no-reply no-reply"
    "badcrc|2|refused refused"
    "partial|2|refused refused"
    "garbage|2|refused refused"
    "zeros|2|refused refused"
    "split 60|2|refused refused"
    "split 5|2|good good"
    "slow 150|2|good good"
    "once badcrc|2|good good"
    "once silent|2|good good"
)
passed=0
failed=0
check() { # name outcomes regex
    if [[ $2 =~ ^($3)$ ]]; then
        passed=$((passed + 1))
        echo "ok      $1: $2" | cut -c1-100
    else
        failed=$((failed + 1))
        echo "FAILED  $1: $2 (expected $3)"
    fi
}
outcomes() { awk '{print $1}' | paste -sd' '; }

for system in linux wine; do
    for c in "${cases[@]}"; do
        IFS='|' read -r fault count expected <<<"$c"
        lab_sim "$fault" >/dev/null
        check "$system $fault" "$(lab_probe "$system" "$count" | outcomes)" "$expected"
        lab_sim ok >/dev/null
    done
    # A pulled cable: Linux sees the hang-up at once; under Wine a hung-up line reads as
    # silence until the next write fails, so the port must be found gone within two
    # exchanges. Every exchange after that finds the port closed.
    check "$system hangup" "$(lab_pull_cable "$system" | outcomes)" \
        "(good )+((no-reply|refused) )?gone( closed)*"
done
echo "end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
