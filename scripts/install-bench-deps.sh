#!/usr/bin/env bash
# Installs the peer tools that the benchmarks compare Tavio with (not needed to build or test).
# Idempotent; runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
    libvips-tools        # vipsthumbnail: thumbnails (bench/imaging_peers.sh)
    libjpeg-turbo-progs  # djpeg -scale 1/8 and jpegtran -rotate 90 -perfect (bench/imaging_peers.sh)
    rsync                   # rsync -a: plain copy (bench/run_bench.sh)
    libimage-exiftool-perl  # exiftool '-FileName<DateTimeOriginal': copy named by date (bench/run_bench.sh)
    time                    # GNU time: peak memory (bench/run_bench.sh)
    exiv2                   # exiv2 pr: shooting times read by the library's own tool (bench/run_naming_bench.sh)
)

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-bench-deps: all ${#packages[@]} packages present"
    exit 0
fi

echo "install-bench-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
