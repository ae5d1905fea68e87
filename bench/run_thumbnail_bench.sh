#!/usr/bin/env bash
# The whole machine on pictures: tavio-cli copying the photos with 128-pixel thumbnails and the
# strip pictures (every core it may use) against vipsthumbnail making the thumbnails alone on
# every core (`xargs -P $(nproc) -n 20`), side by side in one run, alternating,
# TAVIO_BENCH_ROUNDS rounds (default 5): medians, per-round ratios (vipsthumbnail's time over
# Tavio's: above 1, Tavio is faster), CPU seconds and peak memory (aim: under 150 MB).
#
#   bench/run_thumbnail_bench.sh [BUILD_DIR] [WORK_DIR]
#
# TAVIO_BENCH_PHOTOS photos (default 300) of 4000 x 3000. BUILD_DIR defaults to build/ci
# (tavio-cli-bench and tavio-sample-card built), WORK_DIR to /tmp/tavio-bench. Peers:
# scripts/install-bench-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
ROUNDS=${TAVIO_BENCH_ROUNDS:-5}
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
BENCH_CLI=$(bench_cli "$BUILD")
need_built "$BENCH_CLI" "$GEN"
need_peers vipsthumbnail xargs /usr/bin/time
mkdir -p "$WORK"
card=$WORK/photo-card
make_card "$card" "$PHOTOS" --photos "$PHOTOS" --width 4000 --height 3000 --quality 95 \
    --distinct 8 --videos 0
private_settings
dst=$WORK/dst
photos_dir=$card/DCIM/100TAVIO
echo "card: $PHOTOS photos, $(( $(du -sb "$card/DCIM" | cut -f1) / 1048576 )) MB; $(nproc) cores"
cli_settings "$card/DCIM" "$dst" "b_thumb=1" "thumbdir=$dst/thumbs/" "thumbwidth=128"
# A terminal has no strip: the variable makes tavio-cli-bench decode and resample the strip
# pictures as the window does.
tavio() { env -u TAVIO_PREP_THREADS TAVIO_BENCH_STRIP_PICTURES=1 "$BENCH_CLI"; }
vips_all_cores() {
    mkdir -p "$dst/t"
    ls "$photos_dir"/*.JPG | xargs -P "$(nproc)" -n 20 vipsthumbnail -s 128x -o "$dst/t/%s.jpg[Q=90]"
}
prepare() { fresh_target "$dst" "$card/DCIM"; }
export -f tavio vips_all_cores
export BENCH_CLI card dst photos_dir
side_by_side "$ROUNDS" prepare tavio vips_all_cores
echo "vipsthumbnail time / tavio time: $(awk -v a="${MEDIAN_WALL[vips_all_cores]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')   (aim >= 1.2)," \
     "tavio's peak memory $((PEAK_KB[tavio] / 1024)) MB (aim under 150)"
rm -rf "$dst"
