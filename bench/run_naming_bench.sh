#!/usr/bin/env bash
# The naming pass (shooting information of every file, then the names) against exiv2's own
# command-line tool reading the same facts of the same files, side by side in one run:
#   1. a card of camera JPEGs (the bench card's photos)
#   2. a card of RAW, HEIC, CR3, MOV, MTS and AVI files (the format fixtures, copied many times)
# Both with the page cache warm; each command's best of TAVIO_BENCH_REPEAT (3) runs counts.
#
#   bench/run_naming_bench.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
COPIES=${TAVIO_BENCH_FORMAT_COPIES:-200}
REPEAT=${TAVIO_BENCH_REPEAT:-3}
PASS=$BUILD/bin/naming_pass
GEN=$BUILD/bin/tavio-sample-card
FORMATS=$(realpath "${TAVIO_FIXTURES:-tests/data}")/formats
source bench/common.sh
need_built "$PASS" "$GEN"
need_peers exiv2

mkdir -p "$WORK"
jpegs=$WORK/naming-card
make_card "$jpegs" "$PHOTOS" --photos "$PHOTOS" --width 1600 --height 1200 --distinct 8 --videos 0
jpeg_dir=$(dirname "$(find "$jpegs/DCIM" -name '*.JPG' | head -1)")

mixed=$WORK/formats-card/DCIM/100MIXED
if [ ! -f "$mixed/.complete-$COPIES" ]; then
    rm -rf "$mixed"
    mkdir -p "$mixed"
    for f in "$FORMATS"/*; do
        case "$f" in *.md | *.wav | *.xmp) continue ;; esac
        base=$(basename "$f")
        for i in $(seq -w 1 "$COPIES"); do cp "$f" "$mixed/${i}_$base"; done
    done
    touch "$mixed/.complete-$COPIES"
fi
pictures="JPG,CR2,CR3,CRW,DNG,RAF,NEF,RW2,MRW,IIQ,X3F,HEIC"
videos="MOV,MTS,AVI"
keys=(-g Exif.Photo.DateTimeOriginal -g Exif.Image.DateTime -g Exif.Image.Make -g Exif.Image.Model
      -g Exif.Image.Orientation)

best_of() {  # best_of COMMAND...: the best wall-clock seconds of REPEAT runs
    local best="" secs
    for _ in $(seq "$REPEAT"); do
        local start end
        start=$(date +%s.%N)
        "$@" > "$WORK/naming-last.log" 2>&1 || true
        end=$(date +%s.%N)
        secs=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$secs; fi
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

(
    flock 9
    for card in "$jpeg_dir" "$mixed"; do
        files=("$card"/*.*)
        cat "${files[@]}" > /dev/null
        echo "== $(basename "$card"): ${#files[@]} files"
        tavio=$(best_of "$PASS" "$card" "$pictures" "$videos")
        "$PASS" "$card" "$pictures" "$videos"
        exiv=$(best_of exiv2 -q "${keys[@]}" pr "${files[@]}")
        echo "tavio naming pass $tavio s, exiv2 pr $exiv s: tavio / exiv2 speed $(ratio "$exiv" "$tavio")"
    done
) 9> /tmp/tavio-bench.lock
