#!/usr/bin/env bash
# The CPU the window uses while it waits for a card: tavio is started under xvfb-run with the
# default settings (automatic detection, no card), left to settle, and its CPU time (the
# software renderer's threads included) and the X server's are read from /proc over a while.
#
#   bench/run_idle_bench.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR defaults to build/ci, WORK_DIR to /tmp/tavio-idle-bench. TAVIO_BENCH_SECONDS
# (default 20) is the measured time, after 5 s of settling.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/ci}")
WORK=${2:-/tmp/tavio-idle-bench}
SECONDS_MEASURED=${TAVIO_BENCH_SECONDS:-20}
TAVIO=$BUILD/bin/tavio
source bench/common.sh
need_built "$TAVIO"
command -v xvfb-run > /dev/null || { echo "missing xvfb-run: run scripts/install-deps.sh"; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK"
private_settings
export XDG_DATA_HOME=$WORK/data
mkdir -p "$XDG_DATA_HOME"


cat > "$WORK/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
"$1" > "$2/tavio.log" 2>&1 &
pid=$!
sleep 5
xvfb=$(ps -o ppid= -p $$ | tr -d ' ')
xserver=$(pgrep -n -P "$xvfb" Xvfb || true)
t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
x0=$([ -n "$xserver" ] && awk '{ print $14 + $15 }' "/proc/$xserver/stat" || echo 0)
sleep "$3"
t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
x1=$([ -n "$xserver" ] && awk '{ print $14 + $15 }' "/proc/$xserver/stat" || echo 0)
kill "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v s="$3" -v hz="$hz" 'BEGIN {
    printf "tavio: %.2f %% of a core; X server: %.2f %% of a core (over %d s)\n",
           100 * t / hz / s, 100 * x / hz / s, s }'
INNER
chmod +x "$WORK/measure.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$WORK/measure.sh" "$TAVIO" "$WORK" "$SECONDS_MEASURED" |
    tee "$WORK/results.txt"
