#!/usr/bin/env bash
# Memory and time of a job over very many small photos: tavio-cli (names kept, no pictures)
# importing a card of TAVIO_BENCH_MANY_FILES photos (default 100,000) and one of a quarter as
# many, each beside `cp -p -r` of the same card, alternating, TAVIO_BENCH_ROUNDS rounds (default
# 5): medians, per-round ratios, CPU seconds and peak memory (GNU time). Prints the peak memory
# per source file and the time per file on both cards (linear time: about the same).
#
#   bench/run_many_files_bench.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build/ci (tavio-cli and tavio-sample-card built), WORK_DIR to
# /tmp/tavio-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
FILES=${TAVIO_BENCH_MANY_FILES:-100000}
ROUNDS=${TAVIO_BENCH_ROUNDS:-5}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
need_built "$CLI" "$GEN"
need_peers cp /usr/bin/time
mkdir -p "$WORK"
private_settings
dst=$WORK/dst
tavio() { "$CLI"; }
cp_r() { cp -p -r "$card/DCIM" "$dst/"; }
prepare() { fresh_target "$dst" "$card/DCIM"; }
export -f tavio cp_r
export CLI dst
declare -A per_file_us
for count in $((FILES / 4)) "$FILES"; do
    card=$WORK/many-$count-card
    make_card "$card" "$count" --photos "$count" --width 64 --height 48 --quality 80 \
        --distinct 16 --videos 0
    export card
    echo "== card: $count files, $(( $(du -sb "$card/DCIM" | cut -f1) / 1048576 )) MB"
    cli_settings "$card/DCIM" "$dst"
    MEDIAN_WALL=() MEDIAN_CPU=() PEAK_KB=()
    side_by_side "$ROUNDS" prepare tavio cp_r
    per_file_us[$count]=$(awk -v t="${MEDIAN_WALL[tavio]}" -v n="$count" 'BEGIN { printf "%.1f", t * 1e6 / n }')
    echo "tavio: ${per_file_us[$count]} us a file, peak $((PEAK_KB[tavio] / 1024)) MB ($(awk -v k="${PEAK_KB[tavio]}" -v n="$count" 'BEGIN { printf "%.2f", k * 1024 / n / 1024 }') KB a file); cp -p -r time / tavio time: $(awk -v a="${MEDIAN_WALL[cp_r]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')"
done
echo "time a file: $((FILES / 4)) files ${per_file_us[$((FILES / 4))]} us, $FILES files ${per_file_us[$FILES]} us (linear: about equal); peak memory aim at $FILES files: under 120 MB"
rm -rf "$dst"
