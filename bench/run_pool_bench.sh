#!/usr/bin/env bash
# The job's picture preparation on several threads, side by side in one run on the bench card
# (TAVIO_BENCH_PHOTOS photos of 4000 x 3000, default 300), thumbnails and strip pictures on:
#   tavio-cli with 1, 2 and 4 preparation threads and with its default (the core count)
#   vipsthumbnail -s 128 over the same photos, with its default threads and with one
#   tavio-cli copying only (thumbnails and strip pictures off)
# Every side runs once per round, in the same order, for TAVIO_BENCH_ROUNDS rounds (default 3);
# the best time of each counts, with its CPU seconds (user + system) and peak memory by GNU time.
# The load average before and after is printed: the figures mean little on a busy machine.
# Then jpgrotw against jpegtran -perfect -rotate 270 -copy all on 12 distinct photos of the card,
# alternating, best of the rounds: jpgrotw as the job runs it (--no-sync: the job's deletion
# group flushes turned copies with the others) and with its own flush to disk.
#
#   bench/run_pool_bench.sh [BUILD_DIR] [WORK_DIR]
#
# TAVIO_BENCH_JOBS=0 leaves out the jobs and vipsthumbnail (the turns only).
# BUILD_DIR defaults to build/ci, whose tavio-cli, jpgrotw and tavio-sample-card are built first
# when missing; WORK_DIR to /tmp/tavio-pool-bench (the card is kept there between runs). Peers:
# scripts/install-bench-deps.sh. Run as root, the measured commands run at nice -15.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_ARG=${1:-build/ci}
WORK=${2:-/tmp/tavio-pool-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
ROUNDS=${TAVIO_BENCH_ROUNDS:-3}
if [ ! -x "$BUILD_ARG/bin/tavio-cli" ] || [ ! -x "$BUILD_ARG/bin/jpgrotw" ] ||
   [ ! -x "$BUILD_ARG/bin/tavio-sample-card" ]; then
    if [ "$BUILD_ARG" != build/ci ]; then echo "missing tools in $BUILD_ARG: build them first"; exit 1; fi
    echo "building tavio-cli, jpgrotw and tavio-sample-card in build/ci ..."
    { cmake --preset ci && cmake --build --preset ci -j"$(nproc)" \
          --target tavio-cli tavio-cli-bench jpgrotw tavio-sample-card; } > /dev/null
fi
BUILD=$(realpath "$BUILD_ARG")
CLI=$BUILD/bin/tavio-cli
ROT=$BUILD/bin/jpgrotw
GEN=$BUILD/bin/tavio-sample-card
[ "$(id -u)" = 0 ] && renice -n -15 -p $$ > /dev/null
source bench/common.sh
BENCH_CLI=$(bench_cli "$BUILD")
need_peers vipsthumbnail jpegtran /usr/bin/time

mkdir -p "$WORK"
card=$WORK/card
make_card "$card" "$PHOTOS" --photos "$PHOTOS" --width 4000 --height 3000 --quality 95 \
    --distinct 8 --videos 0
photos_dir=$card/DCIM/100TAVIO

private_settings
dst=$WORK/dst

settings() {  # the settings file of a tavio-cli run
    { echo "[ProgramData]"; echo "b_eject=0"; echo "b_auto_detect=0"; echo "b_manual_detect=1"
      echo "indir=$card/DCIM/"; echo "outdir=$dst/"; echo "b_add_serial=1"; echo "b_nocopy=0"
      printf '%s\n' "$@"; } > "$ini"
}
full() { settings "b_thumb=1" "thumbdir=$dst/thumbs/" "thumbwidth=128"
         TAVIO_PREP_THREADS=$1 TAVIO_BENCH_STRIP_PICTURES=1 "$BENCH_CLI"; }
default() { settings "b_thumb=1" "thumbdir=$dst/thumbs/" "thumbwidth=128"
            env -u TAVIO_PREP_THREADS TAVIO_BENCH_STRIP_PICTURES=1 "$BENCH_CLI"; }
copy_only() { settings "b_thumb=0"; "$CLI"; }
vips() { mkdir -p "$dst/t"; vipsthumbnail -s 128x "$photos_dir"/*.JPG -o "$dst/t/%s.jpg[Q=90]"; }
vips1() { VIPS_CONCURRENCY=1 vips; }
export -f settings full default copy_only vips vips1
export card dst ini CLI BENCH_CLI photos_dir

declare -A best mem cpu
run() {  # NAME COMMAND...: a fresh target, the card in the page cache, dirty pages written out
    local name=$1 secs kb user sys
    shift
    rm -rf "$dst"
    mkdir -p "$dst"
    sync
    cat "$photos_dir"/* > /dev/null
    /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.txt" "$@" > "$WORK/last.log" 2>&1 ||
        { echo "$name failed:"; tail -5 "$WORK/last.log"; exit 1; }
    read -r secs kb user sys < "$WORK/time.txt"
    if [ -z "${best[$name]:-}" ] || awk -v a="$secs" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
        best[$name]=$secs
        mem[$name]=$kb
        cpu[$name]=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "card: $PHOTOS photos, $(( $(cat "$photos_dir"/*.JPG | wc -c) / 1048576 )) MB; $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "${TAVIO_BENCH_JOBS:-1}" != 0 ]; then
sides=(threads_1 threads_2 threads_4 default vips_default vips_1 copy_only)
for ((r = 1; r <= ROUNDS; r++)); do
    run threads_1 bash -c "full 1"
    run threads_2 bash -c "full 2"
    run threads_4 bash -c "full 4"
    run default bash -c default
    run vips_default bash -c vips
    run vips_1 bash -c vips1
    run copy_only bash -c copy_only
    echo "round $r done (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo
printf '%-14s %9s %9s %9s %12s\n' side seconds "vs 1 thr" "cpu s" "peak memory"
for s in "${sides[@]}"; do
    printf '%-14s %9.2f %9s %9s %9d MB\n' "$s" "${best[$s]}" "$(ratio "${best[threads_1]}" "${best[$s]}")" \
        "${cpu[$s]}" $(( ${mem[$s]} / 1024 ))
done
echo "default threads ($(nproc) cores): $(ratio "${best[threads_1]}" "${best[default]}") x the one-thread job (aim 1.7)," \
     "$(ratio "${best[vips_default]}" "${best[default]}") x multi-threaded vipsthumbnail (aim above 1)," \
     "peak $(( ${mem[default]} / 1024 )) MB (aim under 150)"
fi

# jpgrotw against jpegtran, one process per file as the job runs it, alternating file by file.
mkdir -p "$WORK/turn"
mapfile -t turn_files < <(ls "$photos_dir"/*.JPG | head -12)
declare -A turn_total
turn_once() {  # NAME FILE COMMAND...: seconds of one turn of a fresh copy
    local name=$1 file=$2 t0 t1
    shift 2
    cp "$file" "$WORK/turn/t.jpg"
    t0=$(date +%s.%N)
    "$@" "$WORK/turn/t.jpg"
    t1=$(date +%s.%N)
    turn_total[$name]=$(awk -v t="${turn_total[$name]:-0}" -v a="$t0" -v b="$t1" 'BEGIN { print t + b - a }')
}
# 270: 3000 rows of 16-row blocks allow no perfect clockwise turn, 4000 columns a counter-clockwise one.
jpegtran_in_place() { jpegtran -rotate 270 -perfect -copy all -outfile "$1.out" "$1" && mv "$1.out" "$1"; }
declare -A turn_best
for ((r = 1; r <= ROUNDS; r++)); do
    turn_total=()
    for f in "${turn_files[@]}"; do
        turn_once jpegtran "$f" jpegtran_in_place
        turn_once jpgrotw_nosync "$f" "$ROT" --no-sync 270
        turn_once jpgrotw_durable "$f" "$ROT" 270
    done
    for k in jpegtran jpgrotw_nosync jpgrotw_durable; do
        if [ -z "${turn_best[$k]:-}" ] || awk -v a="${turn_total[$k]}" -v b="${turn_best[$k]}" 'BEGIN { exit !(a < b) }'; then
            turn_best[$k]=${turn_total[$k]}
        fi
    done
done
# Both are lossless turns by the same library: the files they write must be the same.
for f in "${turn_files[@]}"; do
    cp "$f" "$WORK/turn/a.jpg"
    cp "$f" "$WORK/turn/b.jpg"
    jpegtran_in_place "$WORK/turn/a.jpg"
    "$ROT" --no-sync 270 "$WORK/turn/b.jpg"
    cmp -s "$WORK/turn/a.jpg" "$WORK/turn/b.jpg" ||
        { echo "jpgrotw and jpegtran turned $f differently"; exit 1; }
done
echo
echo "lossless quarter turns of ${#turn_files[@]} photos (seconds, best of $ROUNDS, the same bytes):"
echo "  jpegtran -perfect -rotate 270 -copy all: ${turn_best[jpegtran]}"
echo "  jpgrotw --no-sync (the job's): ${turn_best[jpgrotw_nosync]}  ($(ratio "${turn_best[jpegtran]}" "${turn_best[jpgrotw_nosync]}") x jpegtran's speed, aim 1)"
echo "  jpgrotw (flushed to disk):   ${turn_best[jpgrotw_durable]}  ($(ratio "${turn_best[jpegtran]}" "${turn_best[jpgrotw_durable]}") x jpegtran's speed)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$dst" "$WORK/turn"
