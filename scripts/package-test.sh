#!/usr/bin/env bash
# package-test.sh: builds the Debian package and checks it as an installer meets it. The package
# must declare what it depends on, carry a valid launcher and AppStream entry with their icon,
# install with apt on a fresh Debian 12 (made here with debootstrap), and there, started by an
# ordinary user in the dialout group on a virtual screen, connect to the simulator it ships
# and read the settings. Screenshots of the tool at start and after reading are saved.
#
# As root. Settings from the environment:
#   ZELVO_PKG_BUILD_DIR   the build folder (default /tmp/zelvo-pkgbuild)
#   ZELVO_PKG_TEST_DIR    the fresh system, the logs and the screenshots
#                         (default /tmp/zelvo-package-test); laid anew on every run
#   ZELVO_DEBIAN_MIRROR   (default http://deb.debian.org/debian)
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "package-test.sh needs root: debootstrap, chroot and mounts." >&2
    exit 1
fi
# In a mount namespace of its own, the mounts inside the fresh system end with this script,
# however it ends.
if [ -z "${ZELVO_PACKAGE_TEST_NS:-}" ]; then
    ZELVO_PACKAGE_TEST_NS=1 exec unshare --mount --propagation private "$0" "$@"
fi

cd "$(dirname "$0")/.."
build=${ZELVO_PKG_BUILD_DIR:-/tmp/zelvo-pkgbuild}
work=${ZELVO_PKG_TEST_DIR:-/tmp/zelvo-package-test}
mirror=${ZELVO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
root=$work/root
user=instalador
app_id=br.com.dorvane.zelvo
main_title='Dorvane - Zelvo Programável v 2.2'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

started=()
cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

build_package() {
    step "Building the package in $build"
    bash scripts/deps.sh debootstrap x11-utils xdotool imagemagick
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j2
    rm -f "$build"/zelvo_*.deb
    (cd "$build" && cpack -G DEB >/dev/null)
    deb=$(echo "$build"/zelvo_*.deb)
    [ -f "$deb" ] || fail "cpack made no package"
    echo "$deb"
}

check_package() {
    step "Checking what the package declares and carries"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for needed in libqt6widgets6 libqt6serialport6 libqt6svg6 libqcustomplot2.1-qt6 \
        qt6-translations-l10n fonts-liberation; do
        [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed"
    done

    local stage=$work/stage
    rm -rf "$stage"
    dpkg-deb -x "$deb" "$stage"
    for file in usr/bin/zelvo usr/bin/zelvo-sim \
        usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/$app_id.svg \
        usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$app_id.png \
        usr/lib/udev/rules.d/70-zelvo-usb-serial.rules usr/share/doc/zelvo/copyright; do
        [ -s "$stage/$file" ] || fail "the package lacks /$file"
    done
    grep -q 'ENV{ID_MM_DEVICE_IGNORE}="1"' "$stage/usr/lib/udev/rules.d/70-zelvo-usb-serial.rules" ||
        fail "the udev rule does not keep ModemManager away"

    local remarks
    remarks=$(desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" 2>&1) ||
        fail "desktop-file-validate: $remarks"
    [ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
    # Also matches the launcher, the AppStream entry and the icon with each other.
    appstreamcli validate-tree --no-net --pedantic --no-color "$stage" ||
        fail "appstreamcli validate-tree"
}

make_fresh_system() {
    step "Making a fresh Debian 12 in $root"
    if grep -q " $root/" /proc/self/mounts; then
        fail "something is still mounted under $root"
    fi
    rm -rf --one-file-system "$root" "$work/screens"
    mkdir -p "$work/debootstrap-cache" "$work/apt-archives" "$work/screens"
    debootstrap --variant=minbase --cache-dir="$work/debootstrap-cache" bookworm "$root" \
        "$mirror" >"$work/debootstrap.log" 2>&1 || fail "debootstrap, see $work/debootstrap.log"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    mount -t tmpfs tmpfs "$root/run"
    # Downloads kept for the next run.
    mount --bind "$work/apt-archives" "$root/var/cache/apt/archives"
}

install_package() {
    step "Installing $(basename "$deb") with apt"
    cp "$deb" "$root/tmp/"
    chroot "$root" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends \
        "/tmp/$(basename "$deb")" >"$work/apt-install.log" 2>&1 ||
        fail "apt-get install, see $work/apt-install.log"
    tail -n 3 "$work/apt-install.log"
    chroot "$root" useradd --create-home --groups dialout "$user"
    local uid
    uid=$(chroot "$root" id -u "$user")
    install -d -m 0700 -o "$uid" -g "$uid" "$root/run/user/$uid"
    runtime_dir=/run/user/$uid
}

# Runs a command in the fresh system as the installer, on the display, in place of the calling
# shell: run it in the background, where $! is then the command's own process.
as_installer() {
    exec chroot "$root" setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i PATH=/usr/bin:/bin HOME="/home/$user" LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$runtime_dir" DISPLAY="$DISPLAY" "$@"
}

# Waits for a visible window titled exactly $1, focuses it and runs xdotool with the rest.
press() {
    local id
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
        fail "no window '$1' appeared"
    shift
    xdotool windowfocus --sync "$id" "$@"
}

screenshot() {
    import -display "$DISPLAY" -window root "$work/screens/$1.png"
    echo "$work/screens/$1.png"
}

start_display() {
    local fd_file=$work/display
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" 2>"$work/xvfb.log" &
    started+=("$!")
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || fail "Xvfb did not start, see $work/xvfb.log"
    DISPLAY=:$(cat "$fd_file")
    export DISPLAY
}

run_tool() {
    step "Starting the simulator and the tool as $user on display $DISPLAY"
    as_installer zelvo-sim </dev/null >"$work/zelvo-sim.out" 2>"$work/zelvo-sim.err" &
    started+=("$!")
    for _ in $(seq 50); do
        [ -s "$work/zelvo-sim.out" ] && break
        sleep 0.1
    done
    local port
    port=$(head -n 1 "$work/zelvo-sim.out")
    [[ $port == pts/* ]] || fail "zelvo-sim printed no port: $(cat "$work/zelvo-sim.err")"
    echo "Simulator on $port"

    as_installer zelvo >"$work/zelvo.out" 2>"$work/zelvo.err" &
    local tool=$!
    started+=("$tool")
    press "$main_title" sleep 1
    screenshot zelvo-inicio

    step "Connecting to $port and reading the settings"
    press "$main_title" key alt+c
    press 'Configuração Porta Serial' key ctrl+a type "$port"
    xdotool key Return
    press 'Versão' key Return
    press "$main_title" key alt+l
    sleep 3
    screenshot zelvo-lido
    if xdotool search --onlyvisible --name '^Falha$' >/dev/null; then
        fail "the tool reported a failure, see $work/screens/zelvo-lido.png"
    fi

    step "Closing the tool with Sair"
    press "$main_title" key alt+s
    local status=0
    timeout 10 tail --pid="$tool" -f /dev/null || fail "the tool did not end after Sair"
    wait "$tool" || status=$?
    [ "$status" -eq 0 ] || fail "the tool ended with status $status"
    if [ -s "$work/zelvo.err" ]; then
        cat "$work/zelvo.err" >&2
        fail "the tool complained on its error output"
    fi
}

mkdir -p "$work"
build_package
check_package
make_fresh_system
install_package
start_display
run_tool
echo "PASS: the package installs on a fresh Debian 12, starts, connects and reads."
