#!/usr/bin/env bash
# Pictures of Tavio's windows in both layouts, each taken by the program itself on a virtual
# display (no window manager) as a user would meet it:
#
#   ./scripts/screenshot-dialogs.sh [BIN_FOLDER] [FOLDER]   (defaults build/dev/bin, /tmp/tavio-dialogs)
#
# FOLDER/LAYOUT-main.png      the main window (LAYOUT is normal or small)
# FOLDER/dialog-ID-LAYOUT.png the About box (100), the options dialog (103), the window-size
#                             dialog (153), the naming-rules window (154), the folder picker of
#                             the output folder (1049) and the colour dialog of the swatch (1095),
#                             each opened by its command
# FOLDER/failure-LAYOUT.png   the final message of a job whose source folder is missing, its
#                             failure list unfolded
# Every run has a home, settings and runtime folder of its own, so it meets neither your Tavio
# nor another run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/dev/bin}")
folder=$(realpath -m "${2:-/tmp/tavio-dialogs}")
mkdir -p "$folder"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# shot NAME MINI DIALOG [ARGUMENTS...]: one run of the program, one picture.
shot() {
    local name=$1 mini=$2 dialog=$3
    shift 3
    local run=$home/$name
    mkdir -p "$run/config/zuv/Tavio" "$run/runtime"
    chmod 700 "$run/runtime"
    # Thumbnails padded, so that the colour swatch is enabled.
    printf '[ProgramData]\nb_thumb=1\nthumb_method=2\nb_eject=0\n[ProgramData2]\nbMiniSize=%s\n' \
        "$mini" > "$run/config/zuv/Tavio/Tavio.ini"
    HOME=$run XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/data XDG_RUNTIME_DIR=$run/runtime \
        TAVIO_SCREENSHOT=$folder/$name.png TAVIO_SCREENSHOT_DIALOG=$dialog \
        timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/tavio" -autoquit on "$@"
    echo "$folder/$name.png"
}

for layout in normal small; do
    mini=0
    [[ $layout == small ]] && mini=1
    shot "$layout-main" "$mini" ""
    for dialog in 100 103 153 154 1049 1095; do
        shot "dialog-$dialog-$layout" "$mini" "$dialog"
    done
    shot "failure-$layout" "$mini" box -autoexec -autodetect off -confirm off \
        -indir "$home/missing-card/DCIM/" -outdir "$home/out/"
done
