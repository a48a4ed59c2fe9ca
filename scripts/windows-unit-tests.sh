#!/usr/bin/env bash
# Cross-builds the unit tests that need Qt but no screen (the value encodings, the settings files
# and their backups, the value log's rows) against the Qt for Windows of scripts/windows-build.sh,
# into <its output folder>/tests ($ZELVO_WINDOWS_OUT, build-windows by default), and runs them
# under Wine in a fresh prefix. Not run in CI: that Qt takes too long to build.
set -euo pipefail
cd "$(dirname "$0")/.."
windows=$(realpath -m "${ZELVO_WINDOWS_OUT:-build-windows}")
qt=$windows/qt
[ -f "$qt/lib/cmake/Qt6Core/Qt6CoreConfig.cmake" ] ||
    { echo "no Qt for Windows in $qt: bash scripts/windows-build.sh" >&2; exit 1; }
bash scripts/build-windows-core.sh >/dev/null # GoogleTest for Windows, among the rest
bash scripts/deps.sh icoutils librsvg2-bin # the tree's Windows icon, configured with it
gtest=$PWD/build-windows-core/googletest
build=$windows/tests
[ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "-DCMAKE_FIND_ROOT_PATH=$qt;$gtest" -DGTest_DIR="$gtest/lib/cmake/GTest" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS= \
        -DZELVO_BUILD_BENCH=OFF
tests=(values_tests settingsfiles_tests livedata_tests)
cmake --build "$build" -j"$(nproc)" "${tests[@]/#/--target=}"

# WINE and Wine's quiet settings; the lab itself is not started.
source scripts/wine-lab.sh
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
trap 'rm -rf "$WINEPREFIX"' EXIT
# Qt's DLLs and MinGW's runtime, where the build left them.
runtime=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
export WINEPATH="Z:${qt//\//\\}\\bin;Z:${runtime//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
failed=0
for test in "${tests[@]}"; do
    exe=$(find "$build" -name "$test.exe" -not -path '*/CMakeFiles/*' | head -n 1)
    "$WINE" "$exe" --gtest_brief=1 </dev/null || failed=1
done
exit "$failed"
