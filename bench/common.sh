# Shared by the whole-command bench scripts, which source it once BUILD, WORK and GEN (the
# tavio-sample-card they use) are set.

# need_built PROGRAM...: the project's own programs, built beforehand.
need_built() {
    local tool
    for tool; do
        [ -x "$tool" ] || { echo "missing $tool: build first (cmake --build --preset ci)"; exit 1; }
    done
}

# bench_cli BUILD: tavio-cli as the benchmarks run it, with the switches they set (strip
# pictures, no read-back); the shipped tavio-cli reads none. A build older than that front end
# has only tavio-cli, which read them itself (its file holds their names).
bench_cli() {
    if [ -x "$1/bin/tavio-cli-bench" ]; then
        echo "$1/bin/tavio-cli-bench"
    elif strings -a "$1/bin/tavio-cli" 2> /dev/null | grep TAVIO_BENCH_ > /dev/null; then
        echo "$1/bin/tavio-cli"
    else
        echo "missing $1/bin/tavio-cli-bench: build it (cmake --build --preset ci --target tavio-cli-bench)" >&2
        return 1
    fi
}

# need_peers COMMAND...: the peer tools measured against (or the timer itself).
need_peers() {
    local tool
    for tool; do
        command -v "$tool" > /dev/null || { echo "missing $tool: run scripts/install-bench-deps.sh"; exit 1; }
    done
}

# make_card FOLDER STAMP ARGS...: a card made by tavio-sample-card with ARGS once, and kept
# between runs while STAMP (the sizes it was made with) stays the same.
make_card() {
    local folder=$1 stamp=$1/.complete-$2
    shift 2
    if [ ! -f "$stamp" ]; then
        rm -rf "$folder"
        echo "generating the card in $folder ..."
        mkdir -p "$(dirname "$folder")"
        "$GEN" "$folder" "$@"
        touch "$stamp"
    fi
}

# private_settings: tavio-cli's own settings world under WORK, so that a run meets no other
# run's lock or settings; `ini` is its settings file.
private_settings() {
    export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/zuv/Tavio" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    ini=$XDG_CONFIG_HOME/zuv/Tavio/Tavio.ini
}

# side_by_side ROUNDS PREPARE SIDE...: runs each SIDE, a shell function of that name, once a
# round for ROUNDS rounds (at least 5 for a figure), the order turning by one each round so that
# no side always follows the same one; PREPARE NAME runs before each run, outside its time (a
# fresh target, the card in the page cache, nothing dirty). Measured by GNU time: wall seconds,
# CPU seconds (user + system) and peak memory. Prints every round with each later side's ratio
# to the first (its time over the first's: above 1, the first side is faster), then each side's
# medians, the ratio of the medians, and the load before and after. Leaves the medians in
# MEDIAN_WALL[SIDE], MEDIAN_CPU[SIDE] and PEAK_KB[SIDE] (the largest of the rounds).
declare -A MEDIAN_WALL MEDIAN_CPU PEAK_KB
side_by_side() {
    local rounds=$1 prepare=$2 r k n side wall kb user sys line
    shift 2
    local sides=("$@")
    n=${#sides[@]}
    declare -A wall_of cpu_of
    echo "load before: $(uptime)"
    for ((r = 0; r < rounds; r++)); do
        for ((k = 0; k < n; k++)); do
            side=${sides[$(((k + r) % n))]}
            "$prepare" "$side"
            /usr/bin/time -f "%e %M %U %S" -o "$WORK/side-time.txt" bash -c "$side" \
                > "$WORK/side-last.log" 2>&1 ||
                { echo "$side failed:"; tail -5 "$WORK/side-last.log"; exit 1; }
            read -r wall kb user sys < "$WORK/side-time.txt"
            wall_of[$side]+="$wall "
            cpu_of[$side]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') "
            [ "${PEAK_KB[$side]:-0}" -ge "$kb" ] || PEAK_KB[$side]=$kb
        done
        line="round $((r + 1)):"
        for side in "${sides[@]}"; do
            line+=" $side $(echo "${wall_of[$side]}" | awk '{ print $NF }') s"
        done
        for side in "${sides[@]:1}"; do
            line+="; ${side}/${sides[0]} $(echo "${wall_of[$side]} ${wall_of[${sides[0]}]}" |
                awk -v n="$((r + 1))" '{ printf "%.2f", ($(n) / $(n + NF / 2)) }')"
        done
        echo "$line (load $(cut -d' ' -f1 /proc/loadavg))"
    done
    median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
    printf '%-22s %10s %10s %12s\n' side "wall s" "cpu s" "peak memory"
    for side in "${sides[@]}"; do
        MEDIAN_WALL[$side]=$(echo "${wall_of[$side]}" | median)
        MEDIAN_CPU[$side]=$(echo "${cpu_of[$side]}" | median)
        printf '%-22s %10s %10s %9d MB\n' "$side" "${MEDIAN_WALL[$side]}" "${MEDIAN_CPU[$side]}" \
            $((PEAK_KB[$side] / 1024))
    done
    for side in "${sides[@]:1}"; do
        echo "median ratio $side / ${sides[0]}: wall $(awk -v a="${MEDIAN_WALL[$side]}" -v b="${MEDIAN_WALL[${sides[0]}]}" 'BEGIN { printf "%.2f", a / b }')," \
             "cpu $(awk -v a="${MEDIAN_CPU[$side]}" -v b="${MEDIAN_CPU[${sides[0]}]}" 'BEGIN { printf "%.2f", a / b }')"
    done
    echo "load after: $(uptime)"
}

# cli_settings SOURCE TARGET LINE...: tavio-cli's settings file (`ini`, from private_settings):
# the folder SOURCE into TARGET, names kept, no ejection, and the given lines.
cli_settings() {
    local source=$1 target=$2
    shift 2
    { echo "[ProgramData]"; echo "b_eject=0"; echo "b_auto_detect=0"; echo "b_manual_detect=1"
      echo "indir=$source/"; echo "outdir=$target/"; echo "video_dir=$target/"; echo "naming=%o"
      echo "b_add_serial=1"; echo "b_nocopy=0"; printf '%s\n' "$@"; } > "$ini"
}

# fresh_target FOLDER CARD: an empty FOLDER, CARD's files in the page cache, nothing dirty.
fresh_target() {
    rm -rf "$1"
    mkdir -p "$1"
    sync
    find "$2" -type f -exec cat {} + > /dev/null
}

# copy_against_cp CARD AIM: tavio-cli (names kept, no pictures) against `cp -p -r` copying
# CARD/DCIM into a fresh $WORK/dst, side by side for ROUNDS rounds; AIM is the ratio aimed at,
# printed beside the median. Needs CLI, WORK and ROUNDS set.
copy_against_cp() {
    card=$1
    local aim=$2
    private_settings
    dst=$WORK/dst
    echo "card: $(find "$card/DCIM" -type f | wc -l) files, $(( $(du -sb "$card/DCIM" | cut -f1) / 1024 )) KB; $(nproc) cores"
    cli_settings "$card/DCIM" "$dst"
    tavio() { "$CLI"; }
    cp_r() { cp -p -r "$card/DCIM" "$dst/"; }
    prepare() { fresh_target "$dst" "$card/DCIM"; }
    export -f tavio cp_r
    export CLI card dst
    side_by_side "$ROUNDS" prepare tavio cp_r
    echo "cp -p -r time / tavio time: $(awk -v a="${MEDIAN_WALL[cp_r]}" -v b="${MEDIAN_WALL[tavio]}" 'BEGIN { printf "%.2f", a / b }')   (aim >= $aim)"
    rm -rf "$dst"
}
