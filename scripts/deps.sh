#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the tool need, and any named on the
# command line; skips what is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev libqcustomplot-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation fonts-dejavu-core xvfb xauth
    librsvg2-bin desktop-file-utils appstream shared-mime-info locales
    poppler-utils
    "$@"
)

# The number-text tests run once more under a comma-decimal C library locale, as on the
# installers' Brazilian machines; Debian generates none by default.
generate_comma_locale() {
    locale -a 2>/dev/null | grep -qiE '^pt_BR\.utf-?8$' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "No pt_BR.UTF-8 locale: run this as root to generate it (one test is skipped)." >&2
        return 0
    fi
    sed -i 's/^# *\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Run this as root (or with sudo) to install them." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
generate_comma_locale
