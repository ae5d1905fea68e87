#!/usr/bin/env bash
# The main window under a copy job, against tavio-cli on the same card in the same run:
#   - the tick intervals of timers 101 (strip scroll) and 104 (3D frame) on the window's
#     thread while the job copies, with strip and flying pictures on (median and 99th
#     percentile against the set periods; aim: p99 within twice the period);
#   - the window's job throughput against tavio-cli's (aim: at least 0.9 times).
#
#   bench/run_window_bench.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build/ci (tavio-cli, tavio-sample-card and window_timing built),
# WORK_DIR to /tmp/tavio-window-bench, where the card (TAVIO_BENCH_PHOTOS photos of 4000 x
# 3000, default 300) is kept between runs. Each side runs TAVIO_BENCH_REPEAT times (default 2),
# alternating; the best time counts. The window runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-window-bench}
PHOTOS=${TAVIO_BENCH_PHOTOS:-300}
REPEAT=${TAVIO_BENCH_REPEAT:-2}
CLI=$BUILD/bin/tavio-cli
GEN=$BUILD/bin/tavio-sample-card
WIN=$BUILD/bin/window_timing
source bench/common.sh
BENCH_CLI=$(bench_cli "$BUILD")
need_built "$CLI" "$GEN" "$WIN"
command -v xvfb-run > /dev/null || { echo "missing xvfb-run: run scripts/install-deps.sh"; exit 1; }

mkdir -p "$WORK"
card=$WORK/card
make_card "$card" "$PHOTOS" --photos "$PHOTOS" --width 4000 --height 3000 --quality 95 \
    --distinct 8 --videos 0
photo_mb=$(du -sb "$card/DCIM" | awk '{ print $1 / 1048576 }')

private_settings
dst=$WORK/dst
# Manual sources, names by date, no thumbnails, strip and flying pictures on; the periods are
# the defaults (45 ms for the strip, 16 ms for the scene).
settings() {
    cat > "$ini" <<INI
[ProgramData]
b_eject=0
b_auto_detect=0
b_manual_detect=1
indir=$card/DCIM/
outdir=$dst/%Y%m/
b_add_serial=1
b_nocopy=0
b_confirm=0
b_autoquit=0
b_thumb=0
m_glPicture=1
m_picbar_time=45
m_gl_time=16
INI
}
fresh() {
    rm -rf "$dst"
    mkdir -p "$dst"
    sync
    cat "$card"/DCIM/*/* > /dev/null
}

best_cli="" best_win="" win_report=""
for round in $(seq "$REPEAT"); do
    settings
    fresh
    start=$(date +%s.%N)
    # A terminal has no strip: the variable makes tavio-cli decode the strip pictures too.
    TAVIO_BENCH_STRIP_PICTURES=1 "$BENCH_CLI" > "$WORK/cli.log" 2>&1 ||
        { echo "tavio-cli failed:"; tail -5 "$WORK/cli.log"; exit 1; }
    secs=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
    echo "round $round: tavio-cli $secs s"
    if [ -z "$best_cli" ] || awk -v a="$secs" -v b="$best_cli" 'BEGIN { exit !(a < b) }'; then
        best_cli=$secs
    fi

    settings
    fresh
    xvfb-run -a -s "-screen 0 1280x1024x24" "$WIN" "$ini" > "$WORK/window.txt" 2> "$WORK/window.log" ||
        { echo "window_timing failed:"; tail -5 "$WORK/window.log"; exit 1; }
    secs=$(sed -n 's/^job_seconds=//p' "$WORK/window.txt")
    # Each round's latest ticks; a stall (no tick for 100 ms) leaves the window thread's stack
    # in window.log, kept per round.
    late=$(sed -n 's/^timer\(10[14]\)_max=/\1 /p' "$WORK/window.txt" | awk '{ printf "%s timer %s max %s ms", (NR > 1 ? "," : ""), $1, $2 }')
    stalls=$(sed -n 's/^stalls=//p' "$WORK/window.txt")
    echo "round $round: window   $secs s ($late; stalls $stalls)"
    if [ "${stalls:-0}" != 0 ]; then cp "$WORK/window.log" "$WORK/stall-round$round.log"; fi
    if [ -z "$best_win" ] || awk -v a="$secs" -v b="$best_win" 'BEGIN { exit !(a < b) }'; then
        best_win=$secs
        win_report=$(cat "$WORK/window.txt")
    fi
done

value() { echo "$win_report" | sed -n "s/^$1=//p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
{
    echo
    echo "card: $PHOTOS photos, $(printf '%.0f' "$photo_mb") MB"
    for t in 101 104; do
        p=$(value "timer${t}_period")
        echo "timer $t: period $p ms, $(value "timer${t}_ticks") ticks, median $(value "timer${t}_median") ms," \
             "p99 $(value "timer${t}_p99") ms (p99 / period $(ratio "$(value "timer${t}_p99")" "$p"), aim <= 2)," \
             "max $(value "timer${t}_max") ms"
    done
    echo "throughput: window $(ratio "$photo_mb" "$best_win") MB/s, tavio-cli $(ratio "$photo_mb" "$best_cli") MB/s"
    echo "  window / tavio-cli: $(ratio "$best_cli" "$best_win")   (aim >= 0.9)"
} | tee "$WORK/results.txt"
rm -rf "$dst"
