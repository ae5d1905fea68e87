#!/usr/bin/env bash
# Builds the Debian packages build/ci/tavio_VERSION_amd64.deb and
# build/ci/tavio-l10n-en_VERSION_amd64.deb (the English texts); with --install, also installs
# both with apt (as root, or through sudo):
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
rm -f build/ci/tavio_*.deb build/ci/tavio-l10n-en_*.deb
(cd build/ci && cpack -G DEB > /dev/null)
deb=$(echo build/ci/tavio_*_amd64.deb)
l10n=$(echo build/ci/tavio-l10n-en_*_amd64.deb)
echo "package: $deb"
echo "package: $l10n"

if [ "$install" = 1 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb" "./$l10n"
fi
