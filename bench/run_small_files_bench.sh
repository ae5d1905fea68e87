#!/usr/bin/env bash
# Copying many small photos: tavio-cli (names kept, no pictures) against `cp -p -r`, side by
# side in one run, alternating, TAVIO_BENCH_ROUNDS rounds (default 5): medians, per-round
# ratios (cp's time over Tavio's: above 1, Tavio is faster), CPU seconds and peak memory.
#
#   bench/run_small_files_bench.sh [BUILD_DIR] [WORK_DIR]
#
# TAVIO_BENCH_SMALL_FILES photos (default 10,000) of about 8 KB each. BUILD_DIR defaults to
# build/ci (tavio-cli and tavio-sample-card built), WORK_DIR to /tmp/tavio-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
FILES=${TAVIO_BENCH_SMALL_FILES:-10000}
ROUNDS=${TAVIO_BENCH_ROUNDS:-5}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
need_built "$CLI" "$GEN"
need_peers cp /usr/bin/time
mkdir -p "$WORK"
card=$WORK/small8k-card
make_card "$card" "$FILES" --photos "$FILES" --width 176 --height 132 --quality 85 \
    --distinct 16 --videos 0
copy_against_cp "$card" 0.8
