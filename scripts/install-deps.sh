#!/usr/bin/env bash
# Installs the Debian 12 packages CrossDesk builds and runs with, when any is
# missing. Needs root (apt-get).
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6sql6-sqlite libgl-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    libgif-dev libzip-dev libical-dev
    fonts-liberation2 xvfb xauth
    clang-format
    # The Debian package and its checks: dpkg-shlibdeps and file for CPack,
    # appstreamcli, zsh, man and systemd-analyze for what the package holds.
    dpkg-dev file appstream zsh man-db systemd
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
