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
private_settings
dst=$WORK/dst
echo "card: $(find "$card/DCIM" -type f | wc -l) files, $(( $(du -sb "$card/DCIM" | cut -f1) / 1024 )) KB; $(nproc) cores"
cli_settings "$card/DCIM" "$dst"
tavio() { "$CLI"; }
cp_r() { cp -p -r "$card/DCIM" "$dst/"; }
prepare() { fresh_target "$dst" "$card/DCIM"; }
export -f tavio cp_r
export CLI card dst
side_by_side "$ROUNDS" prepare tavio cp_r
echo "cp -p -r time / tavio time: $(awk -v a="${MEDIAN_WALL[cp_r]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')   (aim >= 0.8)"
rm -rf "$dst"
