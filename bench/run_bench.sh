#!/usr/bin/env bash
# Whole-command benchmarks of tavio-cli against the tools a user would otherwise reach for,
# each measured side by side in one run on one generated card:
#   1. copy only:              tavio-cli (names kept)  vs  cp -p -r  and  rsync -a
#   2. copy, naming by date:   tavio-cli               vs  exiftool '-FileName<DateTimeOriginal'
#                                                          and  cp -p of the same files
#   3. full job (thumbnails and strip pictures): tavio-cli  vs  the sum of cp -p, exiftool's
#      renaming copy, vipsthumbnail and djpeg -scale 1/8
# plus the peak memory of every command (GNU time).
#
#   bench/run_bench.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build/ci (tavio-cli and tavio-sample-card must be built), WORK_DIR to
# /tmp/tavio-bench: the card (about 1.5 GB) is kept there between runs, outside the repository.
# Card size: TAVIO_BENCH_PHOTOS (300 photos of 4000 x 3000), TAVIO_BENCH_VIDEOS (3) of
# TAVIO_BENCH_VIDEO_MB (150) each. Peer tools: scripts/install-bench-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
VIDEOS=${TAVIO_BENCH_VIDEOS:-3}
VIDEO_MB=${TAVIO_BENCH_VIDEO_MB:-150}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
BENCH_CLI=$(bench_cli "$BUILD")
need_built "$CLI" "$GEN"
need_peers cp rsync exiftool vipsthumbnail djpeg /usr/bin/time

mkdir -p "$WORK"
card=$WORK/card
make_card "$card" "$PHOTOS-$VIDEOS-$VIDEO_MB" --photos "$PHOTOS" --width 4000 --height 3000 \
    --quality 95 --distinct 8 --videos "$VIDEOS" --video-mb "$VIDEO_MB"
photos_dir=$card/DCIM/100TAVIO
card_bytes=$(du -sb "$card/DCIM" | cut -f1)
photo_bytes=$(cat "$photos_dir"/*.JPG | wc -c)

private_settings
dst=$WORK/dst
results=$WORK/results.txt
: > "$results"

# run NAME COMMAND... : a fresh target, the card in the page cache, the dirty pages of the
# previous run written out; records seconds and peak memory (kB). The copy runs are short and
# at the mercy of write-back, so they are repeated (TAVIO_BENCH_REPEAT, default 3) and the best
# time counts, as usual for throughput.
REPEAT=${TAVIO_BENCH_REPEAT:-3}
run() {
    local name=$1 times=1 best="" best_line="" secs kb user sys
    shift
    if [ "$name" != tavio_full ] && [ "$name" != vipsthumbnail ] && [ "$name" != djpeg_eighth ]; then
        times=$REPEAT
    fi
    for _ in $(seq "$times"); do
        rm -rf "$dst"
        mkdir -p "$dst"
        sync
        cat "$card"/DCIM/*/* > /dev/null
        /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.txt" "$@" > "$WORK/last.log" 2>&1 ||
            { echo "$name failed:"; tail -5 "$WORK/last.log"; exit 1; }
        read -r secs kb user sys < "$WORK/time.txt"
        if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$secs
            best_line=$(printf '%-16s %8.2f s elapsed %8.2f s cpu %9d kB peak (best of %d)' \
                "$name" "$secs" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$kb" "$times")
            eval "T_${name//[^a-zA-Z0-9]/_}=$secs; M_${name//[^a-zA-Z0-9]/_}=$kb"
        fi
    done
    echo "$best_line" | tee -a "$results"
}
settings() {  # the settings file of a tavio-cli run: sources, eject off, and the given lines
    { echo "[ProgramData]"; echo "b_eject=0"; echo "b_auto_detect=0"; echo "b_manual_detect=1"
      echo "indir=$card/DCIM/"; printf '%s\n' "$@"; } > "$ini"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "card: $PHOTOS photos ($((photo_bytes / 1048576)) MB), $VIDEOS videos; $((card_bytes / 1048576)) MB in all"

echo "== 1. copy only"
settings "outdir=$dst/" "video_dir=$dst/" "naming=%o" "b_add_serial=1" "b_nocopy=0"
run tavio_copy "$CLI"
run cp_r cp -p -r "$card/DCIM" "$dst/"
run rsync rsync -a "$card/DCIM/" "$dst/"

echo "== 2. copy with naming by date (photos)"
settings "outdir=$dst/" "m_extensions_video=" "b_add_serial=1" "b_nocopy=0"
run tavio_named "$CLI"
run exiftool exiftool -q -ext JPG -o "$dst/" '-FileName<DateTimeOriginal' -d '%y%m%d_%H%M%S%%-c.%%e' "$photos_dir"
run cp_photos cp -p "$photos_dir"/. "$dst/" -r

echo "== 3. full job: thumbnails and strip pictures (photos)"
settings "outdir=$dst/" "m_extensions_video=" "b_add_serial=1" "b_nocopy=0" "b_thumb=1" \
    "thumbdir=$dst/thumbs/" "thumbwidth=128"
# A terminal has no strip: the variable makes tavio-cli decode and resample the strip pictures
# as the window does.
run tavio_full env TAVIO_BENCH_STRIP_PICTURES=1 "$BENCH_CLI"
run vipsthumbnail sh -c "mkdir -p '$dst/t' && vipsthumbnail -s 128x '$photos_dir'/*.JPG -o '$dst/t/%s.jpg[Q=90]'"
run djpeg_eighth sh -c "for f in '$photos_dir'/*.JPG; do djpeg -scale 1/8 -ppm \"\$f\" > /dev/null; done"

copy_mb=$(awk -v b="$card_bytes" 'BEGIN { print b / 1048576 }')
photo_mb=$(awk -v b="$photo_bytes" 'BEGIN { print b / 1048576 }')
peers=$(awk -v a="$T_cp_photos" -v b="$T_exiftool" -v c="$T_vipsthumbnail" -v d="$T_djpeg_eighth" \
    'BEGIN { print a + b + c + d }')
{
    echo
    echo "copy only: tavio $(ratio "$copy_mb" "$T_tavio_copy") MB/s, cp $(ratio "$copy_mb" "$T_cp_r") MB/s, rsync $(ratio "$copy_mb" "$T_rsync") MB/s"
    echo "  tavio / cp throughput:    $(ratio "$T_cp_r" "$T_tavio_copy")   (aim >= 0.9)"
    echo "  tavio / rsync throughput: $(ratio "$T_rsync" "$T_tavio_copy")"
    echo "naming by date: tavio $(ratio "$photo_mb" "$T_tavio_named") MB/s"
    echo "  tavio / exiftool speed:   $(ratio "$T_exiftool" "$T_tavio_named")   (aim >= 8)"
    echo "  tavio / cp -p speed:      $(ratio "$T_cp_photos" "$T_tavio_named")   (aim >= 0.8)"
    echo "full job: tavio $T_tavio_full s, peers' sum $peers s (cp $T_cp_photos + exiftool $T_exiftool + vipsthumbnail $T_vipsthumbnail + djpeg 1/8 $T_djpeg_eighth)"
    echo "  peers' sum / tavio:       $(ratio "$peers" "$T_tavio_full")"
    echo "  peak memory of the full job: $((M_tavio_full / 1024)) MB"
} | tee -a "$results"
rm -rf "$dst"
