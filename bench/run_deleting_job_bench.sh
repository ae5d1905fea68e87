#!/usr/bin/env bash
# A job deleting its originals, every copy flushed and read back from the disk before its
# original goes: tavio-cli against `cp -p -r CARD OUT && sync && rm -r CARD` (which verifies
# nothing), side by side in one run, alternating, TAVIO_BENCH_ROUNDS rounds (default 5), each
# run on a fresh copy of the card in the page cache with nothing dirty: medians, per-round
# ratios (the peer's time over Tavio's: above 1, Tavio is faster), CPU seconds, peak memory.
#
#   bench/run_deleting_job_bench.sh [BUILD_DIR] [WORK_DIR]
#
# TAVIO_BENCH_SMALL_PHOTOS photos (default 2,000) of about 170 KB. BUILD_DIR defaults to build/ci
# (tavio-cli and tavio-sample-card built), WORK_DIR to /tmp/tavio-bench, which must be on a
# disk (on tmpfs nothing is flushed or read back).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
FILES=${TAVIO_BENCH_SMALL_PHOTOS:-2000}
ROUNDS=${TAVIO_BENCH_ROUNDS:-5}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
need_built "$CLI" "$GEN"
need_peers cp sync /usr/bin/time
mkdir -p "$WORK"
[ "$(stat -f -c %T "$WORK")" != tmpfs ] || { echo "$WORK is on tmpfs"; exit 1; }
card=$WORK/small-card
make_card "$card" "$FILES" --photos "$FILES" --width 640 --height 480 --quality 97 \
    --distinct 16 --videos 0
private_settings
export XDG_DATA_HOME=$WORK/data
scratch=$WORK/scratch
dst=$WORK/dst
echo "card: $(find "$card/DCIM" -type f | wc -l) files, $(( $(du -sb "$card/DCIM" | cut -f1) / 1048576 )) MB; $(nproc) cores"
cli_settings "$scratch/DCIM" "$dst" "b_deleteok=1"
tavio() { "$CLI"; }
cp_sync_rm() { cp -p -r "$scratch/DCIM" "$dst/" && sync && rm -r "$scratch/DCIM"; }
prepare() {
    rm -rf "$scratch" "$XDG_DATA_HOME"
    cp -a "$card" "$scratch"
    fresh_target "$dst" "$scratch/DCIM"
}
export -f tavio cp_sync_rm
export CLI scratch dst
side_by_side "$ROUNDS" prepare tavio cp_sync_rm
echo "cp -p -r && sync && rm -r time / tavio time: $(awk -v a="${MEDIAN_WALL[cp_sync_rm]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')   (aim >= 1.0)"
rm -rf "$dst" "$scratch"
