#!/usr/bin/env bash
# Builds the Debian package build/ci/tavio_VERSION_amd64.deb; with --install, also installs it
# with apt (as root, or through sudo):
#
#   ./scripts/package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=0
case "${1:-}" in
    --install) install=1 ;;
    "") ;;
    *) echo "usage: $0 [--install]" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
cmake --preset ci > /dev/null
cmake --build --preset ci -j"$(nproc)"
rm -f build/ci/tavio_*.deb
(cd build/ci && cpack -G DEB > /dev/null)
deb=$(echo build/ci/tavio_*_amd64.deb)
echo "package: $deb"

if [ "$install" = 1 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb"
fi
