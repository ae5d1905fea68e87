#!/usr/bin/env bash
# Copying large photos: tavio-cli (names kept, no pictures) against `cp -p -r`, side by side in
# one run, alternating, TAVIO_BENCH_ROUNDS rounds (default 5): medians, per-round ratios (cp's
# time over Tavio's: above 1, Tavio is faster), CPU seconds and peak memory.
#
#   bench/run_large_files_bench.sh [BUILD_DIR] [WORK_DIR]
#
# TAVIO_BENCH_PHOTOS photos (default 300) of 4000 x 3000, about 5.5 MB each. BUILD_DIR defaults
# to build/ci (tavio-cli and tavio-sample-card built), WORK_DIR to /tmp/tavio-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
ROUNDS=${TAVIO_BENCH_ROUNDS:-5}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
need_built "$CLI" "$GEN"
need_peers cp /usr/bin/time
mkdir -p "$WORK"
card=$WORK/photo-card
make_card "$card" "$PHOTOS" --photos "$PHOTOS" --width 4000 --height 3000 --quality 95 \
    --distinct 8 --videos 0
copy_against_cp "$card" 1.0
