#!/usr/bin/env bash
# Cross-builds the Qt-free core (protocol, link, port names), its tests and the link probe for
# 64-bit Windows with Debian's MinGW-w64 into build-windows-core/core (or
# $ZELVO_WINDOWS_CORE_DIR/core); GoogleTest comes from Debian's source, built there once. The
# programs run under Wine: scripts/test-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++-mingw-w64-x86-64-posix googletest
windows=$PWD/${ZELVO_WINDOWS_CORE_DIR:-build-windows-core}
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

gtest=$windows/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$windows/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$gtest"
    cmake --build "$windows/googletest-build" -j"$(nproc)"
    cmake --install "$windows/googletest-build" >/dev/null
fi
[ -f "$windows/core/build.ninja" ] ||
    cmake -S . -B "$windows/core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_CORE_ONLY=ON \
        -DGTest_DIR="$gtest/lib/cmake/GTest"
cmake --build "$windows/core" -j"$(nproc)"
