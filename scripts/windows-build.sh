#!/usr/bin/env bash
# The whole tool for Windows, cross-built on Debian 12 as root into $ZELVO_WINDOWS_OUT
# (build-windows by default): Qt's qtbase 6.4.2 for MinGW-w64 from Debian's source package,
# with Print Support, built once into <out>/qt (about 1300 steps, well over half an hour of two
# idle cores); QCustomPlot from Debian's source package against it, installed into the same
# prefix; zelvo.exe against both. Bundled with the Qt, QCustomPlot and MinGW
# runtime DLLs, the platform and style plugins, Qt's Portuguese translation, the notices of
# every third-party component compiled into those DLLs (licences/INDEX.txt) and a text saying
# where the source of all of it is, into <out>/zelvo-<version>-windows-x64.zip; beside it the
# source archive zelvo-<version>-source.tar.gz and the installer zelvo-<version>-setup.exe. The
# pictures become PNG resources at build time, so no Qt Svg is needed, and the port list comes
# from the registry and SetupAPI, so no Qt Serial Port. Not run in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/deps.sh g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
    qt6-tools-dev-tools qt6-translations-l10n librsvg2-bin icoutils nsis python3 git dpkg-dev \
    xz-utils zip
out=$(realpath -m "${ZELVO_WINDOWS_OUT:-build-windows}")
version=$(sed -n 's/^project(zelvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
qt=$out/qt
# Debian's own Qt supplies the tools that run during the build (moc, rcc, uic).
host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# Fetches Debian's source package $1 into <out>/src once. Source packages need a deb-src line,
# which Debian's images leave out.
fetch_debian_source() {
    mkdir -p "$out/src"
    ls "$out/src/$1"_*.dsc >/dev/null 2>&1 && return 0
    if ! (cd "$out/src" && apt-get source -qq --download-only "$1") >&2; then
        printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
            'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
            >/etc/apt/sources.list.d/zelvo-deb-src.sources
        apt-get update -qq >&2
        (cd "$out/src" && apt-get source -qq --download-only "$1") >&2
    fi
}

# The Debian version of source package $1 as fetched: "6.4.2+dfsg-10".
debian_version() {
    basename "$(ls "$out/src/$1"_*.dsc)" .dsc | cut -d_ -f2
}

# Builds one CMake project for Windows from source folder $1 and installs it into <out>/qt;
# the other arguments go to CMake.
qt_module() {
    local build=$out/$(basename "$1")-build
    cmake -S "$1" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
        -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "${@:2}"
    cmake --build "$build" -j"$(nproc)"
    cmake --install "$build" >/dev/null
}

# What the tool does not use stays out; Debian's source lacks the tablet (wintab) headers.
# The tool draws without OpenGL. Left to itself, 6.4.2's configure here turned OpenGL off and
# its dynamic loading on, with which the Windows platform plugin does not compile.
qt_options=(-DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DINPUT_openssl=no
    -DINPUT_opengl=no)
fetch_debian_source qt6-base
qtbase=$out/src/qtbase-everywhere-src-6.4.2
qtbase_build=$out/$(basename "$qtbase")-build
if [ ! -f "$qt/lib/cmake/Qt6PrintSupport/Qt6PrintSupportConfig.cmake" ]; then
    # Debian's upstream tarball: Debian's patches are for its own Linux builds.
    [ -d "$qtbase" ] || tar xJf "$out/src/qt6-base_"*.orig.tar.xz -C "$out/src"
    qt_module "$qtbase" "${qt_options[@]}"
fi

# QCustomPlot, the chart's library; its CMake build comes with Debian's patches.
fetch_debian_source qcustomplot
qcustomplot=$out/src/qcustomplot-$(debian_version qcustomplot | sed 's/-[^-]*$//')
if [ ! -f "$qt/include/qcustomplot.h" ]; then
    rm -rf "$qcustomplot"
    dpkg-source --no-check -x "$out/src/qcustomplot_"*.dsc "$qcustomplot" >/dev/null
    qt_module "$qcustomplot" -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=ON
    # Under the names that find it in Debian's package and elsewhere.
    for name in qcustomplot-qt6 qcustomplot; do
        cp "$qt/lib/libQCustomPlotQt6.dll.a" "$qt/lib/lib$name.dll.a"
    done
fi
# The tool's build folder is kept between runs, but CMake refuses one configured from another
# clone: the folder that keeps Qt serves them all.
if [ -f "$out/zelvo/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$out/zelvo/CMakeCache.txt"; then
    rm -rf "$out/zelvo"
fi
# Linked against MinGW's shared C++ runtime, as Qt's DLLs are: one runtime in the process.
# QCustomPlot is taken through its import library, its classes' data imported from the DLL
# (cmake/FindQCustomPlot.cmake).
cmake -S . -B "$out/zelvo" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host[@]}" \
    -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS= \
    -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCH=OFF
cmake --build "$out/zelvo" -j"$(nproc)" --target zelvo

name=zelvo-$version-windows-x64
bundle=$out/$name
rm -rf "$bundle" "$bundle.zip"
mkdir -p "$bundle"/{plugins/platforms,plugins/styles,translations,licences}
cmake --install "$out/zelvo" --prefix "$out/staging" >/dev/null
cp "$out/staging/bin/zelvo.exe" "$bundle/"
# Explorer shows the icon and, under Properties, the version information.
resources=$(wrestool -l "$bundle/zelvo.exe")
grep -q -- '--type=14' <<<"$resources" || { echo "zelvo.exe has no icon" >&2; exit 1; }
grep -q -- '--type=16' <<<"$resources" || { echo "zelvo.exe has no version information" >&2; exit 1; }
# The DLLs built here that zelvo.exe imports (Qt's, QCustomPlot's), and those they import.
copy_imports() {
    local dll
    for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'); do
        [ -f "$qt/bin/$dll" ] && [ ! -f "$bundle/$dll" ] || continue
        cp "$qt/bin/$dll" "$bundle/"
        copy_imports "$bundle/$dll"
    done
}
copy_imports "$bundle/zelvo.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$bundle/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$bundle/plugins/styles/"
copy_imports "$bundle/plugins/platforms/qwindows.dll"
copy_imports "$bundle/plugins/styles/qwindowsvistastyle.dll"
# The DLLs that Qt, built with MinGW's shared runtime, loads beside it.
runtime=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bundle/"
cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$bundle/translations/"
# Debian's MinGW runtime and the Qt built here carry their symbols: a third of the size.
find "$bundle" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Paths relative to zelvo.exe, so the folder runs wherever it is unzipped or installed.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$bundle/qt.conf"

# The licences of the tool and of what it carries, and the notices of the third-party code
# compiled into Qt's DLLs, with an index of them all.
licences=$bundle/licences
cp LICENSE "$licences/Zelvo-GPL-3.0.txt"
cp "$qtbase/LICENSES/LGPL-3.0-only.txt" "$licences/Qt-LGPL-3.0.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/MinGW-GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licences/MinGW-w64.txt"
qt_dlls=$(cd "$bundle" && find . -name 'Qt6*.dll' -o -path './plugins/*.dll' | xargs -n1 basename |
    sort | paste -sd' ')
components=(
    --component "Zelvo Programável|$version|GPL-3.0-or-later|zelvo.exe|Zelvo-GPL-3.0.txt"
    --component "Qt (qtbase)|6.4.2|LGPL-3.0-only|$qt_dlls|Qt-LGPL-3.0.txt"
    --component "GCC runtime (libstdc++, libgcc)|$(x86_64-w64-mingw32-g++-posix -dumpversion)|GPL-3.0-or-later WITH GCC-exception-3.1|libstdc++-6.dll libgcc_s_seh-1.dll|MinGW-GCC-runtime.txt"
    --component "MinGW-w64 winpthreads|$(dpkg-query -W -f='${Version}' mingw-w64-common)|MIT AND BSD-3-Clause|libwinpthread-1.dll|MinGW-w64.txt"
)
qcustomplot_dll=$(cd "$bundle" && ls libQCustomPlot*.dll 2>/dev/null) ||
    { echo "zelvo.exe does not import QCustomPlot's DLL" >&2; exit 1; }
cat "$qcustomplot/debian/copyright" "$qcustomplot/GPL.txt" >"$licences/QCustomPlot.txt"
components+=(--component "QCustomPlot|$(debian_version qcustomplot)|GPL-3.0-or-later|$qcustomplot_dll|QCustomPlot.txt")
python3 scripts/windows-notices.py gather "$bundle" "$qtbase" "$qtbase_build" "${components[@]}"

# The source: this tree as built (uncommitted changes to tracked files included), and where
# Qt's and QCustomPlot's are.
commit=$(git rev-parse HEAD)
tree=$(git stash create)
state="commit $commit"
[ -n "$tree" ] && state="commit $commit, com alterações locais (with local changes)"
tag=$(git describe --tags --exact-match "$commit" 2>/dev/null || echo "-")
source_archive=zelvo-$version-source.tar.gz
git archive --format=tar.gz --prefix="zelvo-$version/" -o "$out/$source_archive" "${tree:-$commit}"
qt_version=$(debian_version qt6-base)
qcp_version=$(debian_version qcustomplot)
qcp_options="-DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=ON"
cat >"$bundle/CODIGO-FONTE.txt" <<EOF
Código-fonte do Zelvo Programável $version para Windows

O Zelvo Programável é software livre (GPL-3.0-or-later) e usa o Qt sob a LGPL-3.0; as licenças
estão na pasta licences, com o índice licences/INDEX.txt dos componentes de cada DLL.

O código-fonte exato desta versão está no arquivo $source_archive, distribuído junto com este
pacote ($state; tag $tag). Quem recebeu o programa sem ele pode pedi-lo, por três anos a partir
desta distribuição, a Dorvane <suporte@dorvane.com.br>, pelo custo de enviá-lo.

Qt: pacote-fonte qt6-base $qt_version do Debian 12 (o tarball original
qt6-base_${qt_version%-*}.orig.tar.xz, sem os patches do Debian), em
https://deb.debian.org/debian/pool/main/q/qt6-base/ e https://snapshot.debian.org/package/qt6-base/$qt_version/,
montado com MinGW-w64 (g++ $(x86_64-w64-mingw32-g++-posix -dumpversion), posix) e as opções do CMake
${qt_options[*]}.
As DLLs do Qt podem ser trocadas por outras montadas do mesmo código, com ou sem mudanças.

QCustomPlot: pacote-fonte qcustomplot $qcp_version do Debian 12, com os patches do Debian,
montado com $qcp_options.

Source code of Zelvo Programável $version for Windows

Zelvo Programável is free software (GPL-3.0-or-later) and uses Qt under the LGPL-3.0; the
licences are in the licences folder, with licences/INDEX.txt naming each DLL's components.

The exact source of this version is the file $source_archive, distributed with this package
($state; tag $tag). Whoever received the program without it may ask Dorvane
<suporte@dorvane.com.br> for it for three years from this distribution, at the cost of sending it.

Qt: Debian 12's qt6-base $qt_version source package (its upstream tarball
qt6-base_${qt_version%-*}.orig.tar.xz, without Debian's patches), built with MinGW-w64 and the
CMake options above. The Qt DLLs may be replaced by others built from that source, changed or not.

QCustomPlot: Debian 12's qcustomplot $qcp_version source package, with Debian's patches, built
with $qcp_options.
EOF

python3 scripts/windows-notices.py check "$bundle" "$qtbase" "$qtbase_build"
(cd "$out" && zip -qr "$name.zip" "$name")

# The installer; its uninstaller removes exactly the bundle's files.
files=$out/installed-files.nsh
(
    cd "$bundle"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$files"
setup=$out/zelvo-$version-setup.exe
makensis -V2 -DVERSION="$version" -DBUNDLE="$bundle" -DICON="$out/zelvo/packaging/windows/zelvo.ico" \
    -DLICENCE="$PWD/LICENSE" -DFILES="$files" -DOUTFILE="$setup" packaging/windows/zelvo.nsi

echo "$bundle.zip: $(du -h "$bundle.zip" | cut -f1)"
echo "$setup: $(du -h "$setup" | cut -f1)"
echo "$out/$source_archive: $(du -h "$out/$source_archive" | cut -f1)"
echo "windows-build.sh: $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
