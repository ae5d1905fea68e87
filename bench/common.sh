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
