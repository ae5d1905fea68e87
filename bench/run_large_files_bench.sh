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
private_settings
dst=$WORK/dst
echo "card: $(find "$card/DCIM" -type f | wc -l) files, $(( $(du -sb "$card/DCIM" | cut -f1) / 1048576 )) MB; $(nproc) cores"
cli_settings "$card/DCIM" "$dst"
tavio() { "$CLI"; }
cp_r() { cp -p -r "$card/DCIM" "$dst/"; }
prepare() { fresh_target "$dst" "$card/DCIM"; }
export -f tavio cp_r
export CLI card dst
side_by_side "$ROUNDS" prepare tavio cp_r
echo "cp -p -r time / tavio time: $(awk -v a="${MEDIAN_WALL[cp_r]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')   (aim >= 1.0)"
rm -rf "$dst"
