#!/usr/bin/env bash
# The whole tool for Windows, cross-built on Debian 12 as root: Qt's qtbase 6.4.2 and Qt Charts
# for MinGW-w64 from Debian's source packages, built once into build-windows/qt (qtbase alone is
# about 1300 steps, well over half an hour of two idle cores), then zelvo.exe against it,
# without the chart and the replay when Qt Charts' source cannot be fetched,
# bundled with the Qt and MinGW runtime DLLs, the platform and style plugins, Qt's Portuguese
# translation and the licence texts into build-windows/zelvo-2.2-windows-x64.zip. The pictures
# become PNG resources at build time, so no Qt Svg is needed, and the port list comes from the
# registry, so no Qt Serial Port. Not run in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
    qt6-tools-dev-tools qt6-translations-l10n librsvg2-bin dpkg-dev xz-utils zip
out=$PWD/build-windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
qt=$out/qt
# Debian's own Qt supplies the tools that run during the build (moc, rcc, uic).
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# Unpacks Debian's source of package $1 (its upstream tarball) into build-windows/src and prints
# the folder. Source packages need a deb-src line, which Debian's images leave out.
debian_source() {
    mkdir -p "$out/src"
    if ! (cd "$out/src" && apt-get source -qq --download-only "$1") >&2; then
        printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
            'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
            >/etc/apt/sources.list.d/zelvo-deb-src.sources
        apt-get update -qq >&2
        (cd "$out/src" && apt-get source -qq --download-only "$1") >&2 || return 1
    fi
    local tarball
    tarball=$(ls "$out/src/$1"_*.orig.tar.xz)
    tar xJf "$tarball" -C "$out/src"
    echo "$out/src/$(tar tJf "$tarball" | head -n 1 | cut -d/ -f1)"
}

# Builds one Qt module for Windows from source folder $1 and installs it into build-windows/qt;
# the other arguments go to CMake.
qt_module() {
    local build=$out/$(basename "$1")-build
    cmake -S "$1" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
        -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "${@:2}"
    cmake --build "$build" -j"$(nproc)"
    cmake --install "$build" >/dev/null
}

qtbase=$out/src/qtbase-everywhere-src-6.4.2
if [ ! -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
    qtbase=$(debian_source qt6-base)
    # What the tool does not use stays out; Debian's source lacks the tablet (wintab) headers.
    # The tool draws without OpenGL. Left to itself, 6.4.2's configure here turned OpenGL off
    # and its dynamic loading on, with which the Windows platform plugin does not compile.
    qt_module "$qtbase" -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_printsupport=OFF -DINPUT_openssl=no -DINPUT_opengl=no
fi
# The live chart and the replay need Qt Charts; without its source the tool goes without them
# and says so in its About box.
charts=ON
if [ ! -f "$qt/lib/cmake/Qt6Charts/Qt6ChartsConfig.cmake" ]; then
    if qtcharts=$(debian_source qt6-charts); then
        qt_module "$qtcharts"
    else
        echo "Qt Charts' source cannot be fetched: zelvo.exe without the chart and the replay" >&2
        charts=OFF
    fi
fi

# Linked against MinGW's shared C++ runtime, as Qt's DLLs are: one runtime in the process.
cmake -S . -B "$out/zelvo" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
    -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS= \
    -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCH=OFF -DZELVO_WITH_CHARTS=$charts
cmake --build "$out/zelvo" -j"$(nproc)" --target zelvo

bundle=$out/zelvo-2.2-windows-x64
rm -rf "$bundle" "$bundle.zip"
mkdir -p "$bundle"/{plugins/platforms,plugins/styles,translations,licences}
cmake --install "$out/zelvo" --prefix "$out/staging" >/dev/null
cp "$out/staging/bin/zelvo.exe" "$bundle/"
# The Qt DLLs that zelvo.exe imports, and those that they import in turn.
copy_qt_imports() {
    local dll
    for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name: Qt6/ { print $3 }'); do
        [ -f "$bundle/$dll" ] && continue
        cp "$qt/bin/$dll" "$bundle/"
        copy_qt_imports "$bundle/$dll"
    done
}
copy_qt_imports "$bundle/zelvo.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$bundle/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$bundle/plugins/styles/"
# The DLLs that Qt, built with MinGW's shared runtime, loads beside it.
runtime=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bundle/"
cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$bundle/translations/"
# Debian's MinGW runtime and the Qt built here carry their symbols: a third of the size.
find "$bundle" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Paths relative to zelvo.exe, so the folder runs wherever it is unzipped.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$bundle/qt.conf"
cp LICENSE "$bundle/licences/Zelvo-GPL-3.0.txt"
cp "$qtbase/LICENSES/LGPL-3.0-only.txt" "$bundle/licences/Qt-LGPL-3.0.txt"
[ "$charts" = ON ] && cp "$qtbase/LICENSES/GPL-3.0-only.txt" "$bundle/licences/Qt-Charts-GPL-3.0.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$bundle/licences/MinGW-GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$bundle/licences/MinGW-w64.txt"
(cd "$out" && zip -qr "$(basename "$bundle").zip" "$(basename "$bundle")")
echo "$bundle.zip: $(du -h "$bundle.zip" | cut -f1)"
