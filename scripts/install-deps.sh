#!/usr/bin/env bash
# Installs every Debian 12 package Tavio needs to build, run and test.
# Idempotent: packages already present are left alone. Runs apt-get as root,
# through sudo otherwise.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    qt6-base-dev qt6-qpa-plugins libqt6opengl6-dev libglu1-mesa-dev
    libsystemd-dev
    libjpeg62-turbo-dev libturbojpeg0-dev libexif-dev libexiv2-dev libheif-dev
    libsqlite3-dev libxxhash-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    fonts-vlgothic qt6-translations-l10n libc-l10n xdg-utils tzdata
    xvfb xauth libgl1-mesa-dri xdotool dbus python3-dbusmock
    clang-format
    libpng-dev desktop-file-utils appstream man-db lintian debootstrap
)

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
else
    SUDO=()
fi

missing=()
for p in "${packages[@]}"; do
    # Captured first: with pipefail, "dpkg-query | grep -q" can fail by SIGPIPE.
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != *"ok installed"* ]]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ] && [ ${#SUDO[@]} -eq 0 ]; then
    echo "install-deps: not root and sudo is not installed; run this script as root" >&2
    exit 1
fi
# The variable goes through env: sudo drops the caller's environment. A fresh CI machine
# fetches everything at once, so a dropped download is retried rather than failing the run.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o Acquire::Retries=3)
"${SUDO[@]}" "${apt[@]}" update -qq
"${SUDO[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
