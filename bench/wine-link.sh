#!/usr/bin/env bash
# The link's timings under Wine beside Linux, over the same pseudo-terminal against the
# wire-paced simulator (scripts/wine-lab.sh): a settings read over its physical floor (request
# and reply at 10 bits a byte at 19200 baud plus the 20 ms quiet gap), a silent device against
# the link's worst case, and how long the exchange that finds a pulled cable takes. Wine's
# timing is not that of a Windows driver. Never run as a test; ends with lines
# "name: value unit (target ...)".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-lab.sh
lab_start

reads=${ZELVO_BENCH_READS:-50}
floor=$(awk 'BEGIN { print (25 + 6 + 25 + 3) * 10 / 19200 * 1000 + 20 }')
worst=$((350 + 3 * (2 * (25 + 6) + 50 + 350) + 2 * 100))
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
times() { lab_probe "$1" "$2" | awk '{ print $2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

figures=()
for system in linux wine; do
    read_ms=$(times "$system" "$reads" | median)
    lab_sim silent >/dev/null
    # The second silent read starts with the drain of the first one's resynchronisation.
    silent_ms=$(times "$system" 2 | tail -n 1)
    lab_sim ok >/dev/null
    gone_ms=$(lab_pull_cable "$system" | awk '$1 == "gone" { print $2 }')
    read_ratio=$(ratio "$read_ms" "$floor")
    silent_ratio=$(ratio "$silent_ms" "$worst")
    figures+=(
        "${system}_settings_read_over_floor: ${read_ratio}x (target <= 1.05x; ${read_ms} ms)"
        "${system}_silent_read_over_worst_case: ${silent_ratio}x (target <= 1x; ${silent_ms} ms)"
        "${system}_pulled_cable_exchange: ${gone_ms:-never} ms (target <= $worst ms)"
    )
done
echo
printf '%s\n' "${figures[@]}"
