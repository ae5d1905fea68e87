#!/usr/bin/env bash
# Tavio's imaging against peer tools, on the same generated 12-megapixel camera-like JPEGs, in
# one run:
#   128-pixel thumbnails   MakeThumbnail (in process)   vs  vipsthumbnail -s 128 (one process, all files)
#   1/8-scale loads        Picture::Load 1/8 (in process) vs djpeg -scale 1/8 (a process per file)
#   lossless quarter turn  jpgrotw 90 (a process per file) vs jpegtran -rotate 90 -perfect -copy all
# Usage: bench/imaging_peers.sh [BUILD_BIN_DIR] (default build/release/bin; needs imaging_bench
# and jpgrotw built there, and scripts/install-bench-deps.sh run once).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/bin}"
rounds="${ROUNDS:-5}"
for t in vipsthumbnail djpeg jpegtran; do
    command -v "$t" >/dev/null || { echo "missing $t: run scripts/install-bench-deps.sh" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mapfile -t files < <("$bin/imaging_bench" --write-samples "$work/samples")
n=$(( ${#files[@]} * rounds ))
echo "samples: ${#files[@]} files of $(du -ch "${files[@]}" | tail -1 | cut -f1) total, $rounds rounds"

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.1f", n / (b - a) }'; }

# Tavio, in process: Google Benchmark's items per second.
tavio=$("$bin/imaging_bench" --benchmark_filter='BM_Thumbnail128|BM_LoadEighth' \
        --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null)
tavio_thumb=$(echo "$tavio" | awk -F, '/BM_Thumbnail128/ { printf "%.1f", $(NF-3) }')
tavio_eighth=$(echo "$tavio" | awk -F, '/BM_LoadEighth/ { printf "%.1f", $(NF-3) }')

mkdir -p "$work/vips"
t0=$(now)
for ((r = 0; r < rounds; r++)); do
    vipsthumbnail -s 128 -o "$work/vips/%s_t.jpg[Q=90]" "${files[@]}"
done
t1=$(now)
vips_thumb=$(rate "$n" "$t0" "$t1")

t0=$(now)
for ((r = 0; r < rounds; r++)); do
    for f in "${files[@]}"; do djpeg -scale 1/8 -outfile /dev/null "$f"; done
done
t1=$(now)
djpeg_eighth=$(rate "$n" "$t0" "$t1")

turn() {  # $1: label, rest: command before the file
    local label="$1"; shift
    local total=0 t0 t1
    for ((r = 0; r < rounds; r++)); do
        for f in "${files[@]}"; do
            cp "$f" "$work/turn.jpg"
            t0=$(now)
            "$@" "$work/turn.jpg"
            t1=$(now)
            total=$(awk -v t="$total" -v a="$t0" -v b="$t1" 'BEGIN { print t + b - a }')
        done
    done
    awk -v n="$n" -v t="$total" 'BEGIN { printf "%.1f", n / t }'
}
jpgrotw_rate=$(turn jpgrotw "$bin/jpgrotw" 90)
jpegtran_in_place() { jpegtran -rotate 90 -perfect -copy all -outfile "$1.out" "$1" && mv "$1.out" "$1"; }
jpegtran_rate=$(turn jpegtran jpegtran_in_place)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-24s %10s %10s %8s\n' "per second" "Tavio" "peer" "ratio"
printf '%-24s %10s %10s %8s  (vipsthumbnail)\n' "128-pixel thumbnails" "$tavio_thumb" "$vips_thumb" "$(ratio "$tavio_thumb" "$vips_thumb")"
printf '%-24s %10s %10s %8s  (djpeg -scale 1/8)\n' "1/8-scale loads" "$tavio_eighth" "$djpeg_eighth" "$(ratio "$tavio_eighth" "$djpeg_eighth")"
printf '%-24s %10s %10s %8s  (jpegtran -perfect -copy all)\n' "lossless 90-degree turns" "$jpgrotw_rate" "$jpegtran_rate" "$(ratio "$jpgrotw_rate" "$jpegtran_rate")"
