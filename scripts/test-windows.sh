#!/usr/bin/env bash
# The Windows serial layer under Wine. Cross-builds the Qt-free core and its tests with MinGW
# into build-windows-core/ (or $ZELVO_WINDOWS_CORE_DIR) and runs them under Wine against a
# null-modem pair of COM ports; then the link probe, on Linux and under Wine, against the
# simulator as each of its faults makes it misbehave: outcomes only, timings are for
# bench/wine-link.sh. A fresh Wine prefix each run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh g++-mingw-w64-x86-64-posix wine64 socat googletest
ZELVO_BUILD_TARGETS="zelvo-sim zelvo-link-probe" bash scripts/build.sh
native=${ZELVO_BUILD_DIR:-build}
windows=${ZELVO_WINDOWS_CORE_DIR:-build-windows-core}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

source scripts/wine-lab.sh
lab_start "$native/sim/zelvo-sim"

# GoogleTest for MinGW from Debian's source, once.
gtest=$root/$windows/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$windows/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$gtest"
    cmake --build "$windows/googletest-build" -j"$(nproc)"
    cmake --install "$windows/googletest-build" >/dev/null
fi
# Test discovery runs the test programs under Wine, in the lab's prefix.
[ -f "$windows/core/build.ninja" ] ||
    cmake -S . -B "$windows/core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_CORE_ONLY=ON \
        -DGTest_DIR="$gtest/lib/cmake/GTest"
cmake --build "$windows/core" -j"$(nproc)"

ZELVO_TEST_PORT=COM6 ZELVO_TEST_PEER_PORT=COM7 ZELVO_TEST_MISSING_PORT=COM8 \
    ctest --test-dir "$windows/core" --output-on-failure --no-tests=error -j"$(nproc)"

# End to end: the same exchanges through the link probe on Linux, then under Wine.
linux_probe() { "$native/tools/link-probe/zelvo-link-probe" "$(lab_sim_port)" "$1"; }
wine_probe() { "$WINE" "$windows/core/tools/link-probe/zelvo-link-probe.exe" COM5 "$1"; }

# fault typed to the simulator | settings reads | their outcomes, as an extended regex
cases=(
    "ok|200|(good ){199}good"
    "silent|2|no-reply no-reply"
    "badcrc|2|refused refused"
    "partial|2|refused refused"
    "garbage|2|refused refused"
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

# A pulled cable: reads run until the simulator hangs up. Linux sees the hang-up at once; under
# Wine a hung-up line reads as silence until the next write fails, so the port must be found
# gone within two exchanges. Every exchange after that finds the port closed.
pulled_cable() { # probe
    local out=$LAB/$1.pulled
    "$1" 40 >"$out" &
    local probe=$!
    while [ ! -s "$out" ] && kill -0 "$probe" 2>/dev/null; do sleep 0.05; done
    lab_sim hangup >/dev/null
    wait "$probe" || true # a probe that could not open says so in its outcomes
    check "$1 hangup" "$(outcomes <"$out")" "(good )+((no-reply|refused) )?gone( closed)*"
    lab_sim back >/dev/null
}

for probe in linux_probe wine_probe; do
    for c in "${cases[@]}"; do
        IFS='|' read -r fault count expected <<<"$c"
        lab_sim "$fault" >/dev/null
        check "$probe $fault" "$("$probe" "$count" | outcomes)" "$expected"
        lab_sim ok >/dev/null
    done
    pulled_cable "$probe"
done
echo "end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
