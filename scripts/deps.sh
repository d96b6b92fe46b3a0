#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running the board need; only the
# missing ones, without questions. Run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format dpkg-dev
    qt6-base-dev qt6-svg-dev qt6-serialport-dev qt6-multimedia-dev qt6-image-formats-plugins
    libgtest-dev libgmock-dev libbenchmark-dev
    firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
    libmspack-dev gcab binutils-mingw-w64-x86-64 libsodium-dev minisign
    fonts-nanum fonts-nanum-coding
    xvfb xauth x11-utils xdotool imagemagick socat
    clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "deps: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
