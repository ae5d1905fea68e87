#!/usr/bin/env bash
# The Google Benchmark micro-benchmarks of an older revision against this checkout, side by side
# in one run:
#
#   bench/compare_revisions.sh OLD_COMMIT [BUILD_DIR]
#
# OLD_COMMIT is checked out into a scratch worktree ($TMPDIR/tavio-compare-<commit>, removed at
# the end) and built with the ci preset, benchmarks only. This checkout is built into BUILD_DIR
# (default build/ci; configured with the ci preset when it does not exist yet). Each benchmark
# program present at both revisions then runs ROUNDS times per side (default 3), the two sides
# alternating and each run with 5 repetitions; a benchmark's figure is the lowest median CPU
# time over the rounds. The table gives both figures, new / old, and the larger coefficient of
# variation of the two best runs; "beyond noise" marks a ratio further from 1 than three times
# that variation and 5 %.
#
# With WHOLE=1 the whole-command benchmarks follow: bench/run_bench.sh (tavio-cli against cp,
# rsync, exiftool and the thumbnail tools, on its bench card in /tmp/tavio-bench) and
# bench/imaging_peers.sh, this checkout's scripts run once with each revision's programs, old
# first; the table gives Tavio's own figures of both and new / old (peer tools:
# scripts/install-bench-deps.sh).
#
# Run as root, the benchmarks get nice -15 (builds run at nice +10). Nothing else is needed
# beyond the build dependencies (scripts/install-deps.sh).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 OLD_COMMIT [BUILD_DIR]" >&2; exit 2; }
repo=$(pwd)
old=$(git rev-parse --verify "$1^{commit}")
build=${2:-build/ci}
rounds=${ROUNDS:-3}
programs=(engine_bench imaging_bench naming_bench sources_bench)
# imaging_bench starts jpgrotw from its own folder.
targets=("${programs[@]}" jpgrotw)
whole=${WHOLE:-0}
[ "$whole" = 1 ] && targets+=(tavio-cli tavio-sample-card)

scratch=${TMPDIR:-/tmp}/tavio-compare-${old:0:12}
results=$(mktemp -d)
cleanup() {
    git -C "$repo" worktree remove --force "$scratch" 2> /dev/null || rm -rf "$scratch"
    git -C "$repo" worktree prune
    rm -rf "$results"
}
trap cleanup EXIT

# The benchmarks that read camera files find them in the repository.
fixtures=$(realpath -m "$repo/tests/data")
fast=()
[ "$(id -u)" = 0 ] && fast=(nice -n -15)
slow=(nice -n 10)

echo "== building $old (scratch worktree $scratch)"
git -C "$repo" worktree remove --force "$scratch" 2> /dev/null || rm -rf "$scratch"
git -C "$repo" worktree add --detach "$scratch" "$old" > /dev/null
(cd "$scratch" && cmake --preset ci -DTAVIO_BUILD_UI=OFF -DTAVIO_BUILD_TESTS=OFF \
    -DTAVIO_FIXTURES_DIR="$fixtures" > "$results/old-configure.log")
# The benchmarks' own build of tavio-cli, where that revision has one (run_bench.sh picks it).
old_targets=("${targets[@]}")
[ "$whole" = 1 ] && [ -f "$scratch/bench/bench_front_end.cpp" ] && old_targets+=(tavio-cli-bench)
"${slow[@]}" cmake --build "$scratch/build/ci" -j"$(nproc)" --target "${old_targets[@]}" \
    > "$results/old-build.log" || { tail -20 "$results/old-build.log"; exit 1; }

echo "== building this checkout ($(git rev-parse --short HEAD)) in $build"
[ -f "$build/CMakeCache.txt" ] || cmake --preset ci -B "$build" > "$results/new-configure.log"
new_targets=("${targets[@]}")
[ "$whole" = 1 ] && new_targets+=(tavio-cli-bench)
"${slow[@]}" cmake --build "$build" -j"$(nproc)" --target "${new_targets[@]}" \
    > "$results/new-build.log" || { tail -20 "$results/new-build.log"; exit 1; }

# run SIDE PROGRAM ROUND: one run's aggregates as CSV in $results/SIDE-PROGRAM-ROUND.csv.
run() {
    local dir=$scratch/build/ci/bin
    [ "$1" = new ] && dir=$build/bin
    "${fast[@]}" "$dir/$2" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$1-$2-$3.csv" --benchmark_out_format=csv > "$results/run.log" 2>&1 ||
        { echo "$1 $2 failed:"; tail -20 "$results/run.log"; exit 1; }
}

echo "== running, $rounds rounds per side, the sides alternating (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for program in "${programs[@]}"; do
    if [ ! -x "$scratch/build/ci/bin/$program" ] || [ ! -x "$build/bin/$program" ]; then
        echo "$program: not at both revisions, left out"
        continue
    fi
    for ((r = 1; r <= rounds; r++)); do
        if ((r % 2)); then order=(old new); else order=(new old); fi
        for side in "${order[@]}"; do
            run "$side" "$program" "$r"
        done
    done
done

# Per side and benchmark: the lowest median CPU time over the rounds, in ns, with that run's
# coefficient of variation.
summarise() {
    cat "$results"/"$1"-*.csv 2> /dev/null | awk -F, '
        function ns(value, unit) {
            return value * (unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1)
        }
        # The cv rows of libbenchmark 1.7 carry scaled nonsense: cv is taken from stddev / mean.
        { gsub(/"/, "", $1); if (!match($1, /_(mean|median|stddev)$/)) next
          name = substr($1, 1, RSTART - 1); kind = substr($1, RSTART + 1); t = ns($4, $5) }
        kind == "mean" { mean = t }
        kind == "median" { median = t }
        kind == "stddev" && (!(name in best) || median < best[name]) {
            best[name] = median; cv[name] = mean > 0 ? t / mean : 0 }
        END { for (n in best) printf "%s %.6g %.4g\n", n, best[n], cv[n] }'
}
summarise old | LC_ALL=C sort > "$results/old.txt"
summarise new | LC_ALL=C sort > "$results/new.txt"

echo
printf '%-46s %14s %14s %8s %7s\n' benchmark "old cpu (ns)" "new cpu (ns)" new/old "cv"
join "$results/old.txt" "$results/new.txt" | awk '{
    ratio = $4 / $2; cv = ($3 > $5 ? $3 : $5); limit = 3 * cv; if (limit < 0.05) limit = 0.05
    off = ratio - 1; if (off < 0) off = -off
    printf "%-46s %14.0f %14.0f %8.3f %6.1f%%%s\n", $1, $2, $4, ratio, 100 * cv,
        (off > limit ? "  beyond noise" : "")
}'
only=$(join -v1 "$results/old.txt" "$results/new.txt" | cut -d' ' -f1; join -v2 "$results/old.txt" "$results/new.txt" | cut -d' ' -f1)
[ -z "$only" ] || { echo; echo "at one revision only:"; echo "$only"; }

[ "$whole" = 1 ] || exit 0

echo
echo "== whole commands, old then new (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for side in old new; do
    dir=$scratch/build/ci
    [ "$side" = new ] && dir=$build
    "${fast[@]}" bench/run_bench.sh "$dir" > "$results/$side-run_bench.txt"
    "${fast[@]}" bench/imaging_peers.sh "$dir/bin" > "$results/$side-imaging_peers.txt"
done
# Tavio's figures: run_bench.sh's "tavio_NAME SECONDS s elapsed CPU s cpu KB kB peak ..." lines,
# and imaging_peers.sh's table (a label of 24 characters, then Tavio's rate).
figures() {
    awk '$1 ~ /^tavio_/ && $3 == "s" { printf "%s_seconds %s\n%s_cpu_seconds %s\n%s_peak_kB %s\n", $1, $2, $1, $5, $1, $8 }' \
        "$results/$1-run_bench.txt"
    awk '{ label = substr($0, 1, 24); split(substr($0, 25), f) }
         label ~ /^128-pixel/ { print "thumbnails_per_second", f[1] }
         label ~ /^1\/8-scale/ { print "eighth_loads_per_second", f[1] }
         label ~ /^lossless/ { print "turns_per_second", f[1] }' "$results/$1-imaging_peers.txt"
}
figures old | LC_ALL=C sort > "$results/old-whole.txt"
figures new | LC_ALL=C sort > "$results/new-whole.txt"
printf '%-30s %12s %12s %8s\n' figure old new new/old
join "$results/old-whole.txt" "$results/new-whole.txt" |
    awk '{ printf "%-30s %12s %12s %8.3f\n", $1, $2, $3, ($2 > 0 ? $3 / $2 : 0) }'
