#!/usr/bin/env bash
# Deletion, verification and import-history benchmarks of tavio-cli, each measured side by side in
# one run:
#   1. a job deleting the originals on the bench card, with its copies read back from the disk
#      and compared before each original goes, against the same job without the read-back
#      (TAVIO_BENCH_NO_READBACK, obeyed only by tavio-cli-bench, the benchmarks' build of the
#      front end): the price of the verification (aim: >= 0.8 of the throughput);
#   2. the same deleting job against `cp -p -r CARD OUT && sync && rm -r CARD`, on 2,000 small
#      photos and on the bench card (aim: at least as fast);
#   3. a rerun on the bench card after it was imported: -skipimported on against smart copy
#      (must be faster).
# Every run starts from a fresh copy of the card that is in the page cache, with no dirty pages
# left; the sides take turns, and each keeps its best of TAVIO_BENCH_REPEAT runs (3). GNU time's
# file system inputs (%I, 512-byte blocks the process read from the block device) show how much
# of a run was read from the disk: the read-back drops the copies' pages (posix_fadvise
# DONTNEED after their fsync) and reads them again from the disk, so the verified job reads
# about the card's size and the unverified one nothing. Run as root, the script raises its own
# priority (nice -n -15) so that other work on the machine disturbs it less.
#
#   bench/run_durability_bench.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build/ci, WORK_DIR to /tmp/tavio-bench (the bench card of run_bench.sh is
# shared: TAVIO_BENCH_PHOTOS, TAVIO_BENCH_VIDEOS and TAVIO_BENCH_VIDEO_MB as there). WORK_DIR must
# be on a disk: on tmpfs nothing is synced or read back. TAVIO_BENCH_CARDS=card or =small times
# only comparisons 1-2 on that card (no rerun); the default, all, runs everything.
set -euo pipefail
if [ "$(id -u)" = 0 ] && [ "$(nice)" -gt -15 ] && [ -z "${TAVIO_BENCH_RENICED:-}" ]; then
    TAVIO_BENCH_RENICED=1 exec nice -n "$((-15 - $(nice)))" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
VIDEOS=${TAVIO_BENCH_VIDEOS:-3}
VIDEO_MB=${TAVIO_BENCH_VIDEO_MB:-150}
SMALL=${TAVIO_BENCH_SMALL_PHOTOS:-2000}
REPEAT=${TAVIO_BENCH_REPEAT:-3}
CARDS=${TAVIO_BENCH_CARDS:-all}
case $CARDS in all|card|small) ;; *) echo "TAVIO_BENCH_CARDS must be all, card or small"; exit 1 ;; esac
GEN=$BUILD/bin/tavio-sample-card
source bench/common.sh
# Every side runs the benchmarks' build of tavio-cli: only it can skip the read-back.
CLI=$(bench_cli "$BUILD")
need_built "$CLI" "$GEN"
need_peers /usr/bin/time
[ "$(stat -f -c %T "$(dirname "$WORK")")" != tmpfs ] || { echo "$WORK is on tmpfs"; exit 1; }

mkdir -p "$WORK"
load_before=$(uptime)
big=$WORK/card
[ "$CARDS" = small ] || make_card "$big" "$PHOTOS-$VIDEOS-$VIDEO_MB" --photos "$PHOTOS" --width 4000 --height 3000 \
    --quality 95 --distinct 8 --videos "$VIDEOS" --video-mb "$VIDEO_MB"
small=$WORK/small-card
[ "$CARDS" = card ] || make_card "$small" "$SMALL" --photos "$SMALL" --width 640 --height 480 --quality 97 \
    --distinct 16 --videos 0

private_settings
export XDG_DATA_HOME=$WORK/data
scratch=$WORK/scratch
dst=$WORK/dst
results=$WORK/durability-results.txt
: > "$results"

settings() {  # tavio-cli's settings: the scratch card into dst, names kept, and the given lines
    { echo "[ProgramData]"; echo "b_eject=0"; echo "b_auto_detect=0"; echo "b_manual_detect=1"
      echo "indir=$scratch/DCIM/"; echo "outdir=$dst/"; echo "video_dir=$dst/"; echo "naming=%o"
      echo "b_add_serial=1"; echo "b_nocopy=0"; printf '%s\n' "$@"; } > "$ini"
}
# run NAME KEEP_DST COMMAND...: one run on a fresh scratch copy of $card in the page cache,
# nothing dirty, into an empty target unless KEEP_DST; keeps the best time of NAME with the
# megabytes it read from the disk (T_NAME, MB_NAME, LINE_NAME).
run() {
    local name=$1 keep=$2 secs user sys inputs var
    shift 2
    var=${name//[^a-zA-Z0-9]/_}
    rm -rf "$scratch" "$XDG_DATA_HOME"
    cp -a "$card" "$scratch"
    [ "$keep" = 1 ] || { rm -rf "$dst"; mkdir -p "$dst"; }
    [ "$keep" = 1 ] && [ -n "${HISTORY_OF_DST:-}" ] && cp -a "$HISTORY_OF_DST" "$XDG_DATA_HOME"
    sync
    cat "$scratch"/DCIM/*/* > /dev/null
    /usr/bin/time -f "%e %U %S %I" -o "$WORK/time.txt" "$@" > "$WORK/last.log" 2>&1 ||
        { echo "$name failed:"; tail -5 "$WORK/last.log"; exit 1; }
    read -r secs user sys inputs < "$WORK/time.txt"
    local best_var=T_$var
    if [ -z "${!best_var:-}" ] || awk -v a="$secs" -v b="${!best_var}" 'BEGIN { exit !(a < b) }'; then
        printf -v "T_$var" '%s' "$secs"
        printf -v "MB_$var" '%s' "$((inputs / 2048))"
        printf -v "LINE_$var" '%-22s %8.2f s elapsed %8.2f s cpu %8d MB read from disk' \
            "$name" "$secs" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
            "$((inputs / 2048))"
    fi
}
# report NAME...: the best line of each.
report() {
    local name var
    for name in "$@"; do
        var=LINE_${name//[^a-zA-Z0-9]/_}
        echo "${!var} (best of $REPEAT)" | tee -a "$results"
    done
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

cards=()
[ "$CARDS" = small ] || cards+=("$big")
[ "$CARDS" = card ] || cards+=("$small")
for card in "${cards[@]}"; do
    tag=$([ "$card" = "$big" ] && echo card || echo small)
    card_mb=$(( $(du -sb "$card/DCIM" | cut -f1) / 1048576 ))
    echo "== $(basename "$card"): $(find "$card/DCIM" -type f | wc -l) files, $card_mb MB" | tee -a "$results"
    printf -v "CARD_MB_$tag" '%s' "$card_mb"
    settings "b_deleteok=1"
    names=("${tag}_verified" "${tag}_cp_sync_rm")
    [ "$card" = "$big" ] && names+=("${tag}_unverified")
    for _ in $(seq "$REPEAT"); do
        run "${tag}_verified" 0 "$CLI"
        run "${tag}_cp_sync_rm" 0 sh -c "cp -p -r '$scratch/DCIM' '$dst/' && sync && rm -r '$scratch/DCIM'"
        if [ "$card" = "$big" ]; then
            run "${tag}_unverified" 0 env TAVIO_BENCH_NO_READBACK=1 "$CLI"
        fi
    done
    report "${names[@]}"
done

if [ "$CARDS" = small ]; then
    { echo; echo "load before: $load_before"; echo "load after:  $(uptime)"
      echo "read-back: $MB_small_verified MB read from the disk of $CARD_MB_small MB"
      echo "group durability: cp -p -r && sync && rm -r time / tavio time: $SMALL small photos $(ratio "$T_small_cp_sync_rm" "$T_small_verified")   (aim >= 1)"
    } | tee -a "$results"
    exit 0
fi
if [ "$CARDS" = card ]; then
    { echo; echo "load before: $load_before"; echo "load after:  $(uptime)"
      echo "read-back: the verified job read $MB_card_verified MB from the disk, the unverified one $MB_card_unverified MB (bench card: $CARD_MB_card MB)"
      echo "verification: verified / unverified throughput on the bench card: $(ratio "$T_card_unverified" "$T_card_verified")   (aim >= 0.8)"
      echo "group durability: cp -p -r && sync && rm -r time / tavio time: bench card $(ratio "$T_card_cp_sync_rm" "$T_card_verified")   (aim >= 1)"
    } | tee -a "$results"
    exit 0
fi
echo "== rerun of an imported card" | tee -a "$results"
card=$big
settings
rm -rf "$dst" "$XDG_DATA_HOME" "$scratch"
mkdir -p "$dst"
cp -a "$card" "$scratch"
"$CLI" > /dev/null  # the first import, recorded in the history
HISTORY_OF_DST=$WORK/history-of-dst
rm -rf "$HISTORY_OF_DST"
cp -a "$XDG_DATA_HOME" "$HISTORY_OF_DST"
settings "m_SMARTREPLACE=1"
for _ in $(seq "$REPEAT"); do
    run rerun_smartcopy 1 "$CLI"
    run rerun_skipimported 1 "$CLI" -skipimported on
done
report rerun_smartcopy rerun_skipimported
rm -rf "$scratch" "$dst"

{
    echo
    echo "load before: $load_before"
    echo "load after:  $(uptime)"
    echo "read-back: the verified job read $MB_card_verified MB from the disk, the unverified one $MB_card_unverified MB (bench card: $CARD_MB_card MB); on the small card $MB_small_verified MB of $CARD_MB_small MB"
    echo "verification: verified / unverified throughput on the bench card: $(ratio "$T_card_unverified" "$T_card_verified")   (aim >= 0.8)"
    echo "group durability: cp -p -r && sync && rm -r time / tavio time: bench card $(ratio "$T_card_cp_sync_rm" "$T_card_verified"), $SMALL small photos $(ratio "$T_small_cp_sync_rm" "$T_small_verified")   (aim >= 1)"
    echo "rerun: smart copy time / -skipimported on time: $(ratio "$T_rerun_smartcopy" "$T_rerun_skipimported")   (must be > 1)"
} | tee -a "$results"
