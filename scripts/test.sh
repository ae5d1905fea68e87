#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci
# The Debian package: lintian, then an install, an import and a removal on a fresh Debian 12
# root. That needs root (CI runs as root); elsewhere it is left out, saying so.
./scripts/package.sh
if [ "$(id -u)" -eq 0 ]; then
    ./scripts/check-package.sh build/ci
else
    echo "test: the package check on a fresh root needs root; run ./scripts/check-package.sh build/ci as root"
fi
