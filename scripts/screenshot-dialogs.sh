#!/usr/bin/env bash
# Pictures of Tavio's windows in both layouts, in Japanese and in English, each taken by the
# program itself on a virtual display (no window manager) as a user would meet it:
#
#   ./scripts/screenshot-dialogs.sh [BIN_FOLDER] [FOLDER]   (defaults build/dev/bin, /tmp/tavio-dialogs)
#
# FOLDER/LAYOUT-main.png      the main window (LAYOUT is normal or small, Japanese, or en or
#                             en_small, English: a copy of the program folder with the English
#                             libraries of BIN_FOLDER/../l10n-en beside it, under en_US.UTF-8)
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

# The English program folder: the programs as built, the English libraries beside them.
english=$home/programs-en
mkdir -p "$english"
cp "$bin/tavio" "$bin/jpgrotw" "$bin"/*.so "$bin/tavio-help.html" "$english/"
cp "$bin/../l10n-en/tavio_en.so" "$bin/../l10n-en/tavio_en_small.so" \
    "$bin/../l10n-en/tavio-help-en.html" "$english/"

# shot NAME LAYOUT DIALOG [ARGUMENTS...]: one run of the program, one picture.
shot() {
    local name=$1 layout=$2 dialog=$3
    shift 3
    local mini=0 programs=$bin locale=ja_JP.UTF-8
    [[ $layout == small || $layout == en_small ]] && mini=1
    [[ $layout == en* ]] && programs=$english locale=en_US.UTF-8
    local run=$home/$name
    mkdir -p "$run/config/zuv/Tavio" "$run/runtime"
    chmod 700 "$run/runtime"
    # Thumbnails padded, so that the colour swatch is enabled.
    printf '[ProgramData]\nb_thumb=1\nthumb_method=2\nb_eject=0\n[ProgramData2]\nbMiniSize=%s\n' \
        "$mini" > "$run/config/zuv/Tavio/Tavio.ini"
    HOME=$run XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/data XDG_RUNTIME_DIR=$run/runtime \
        LC_ALL=$locale TAVIO_SCREENSHOT=$folder/$name.png TAVIO_SCREENSHOT_DIALOG=$dialog \
        timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$programs/tavio" -autoquit on "$@"
    echo "$folder/$name.png"
}

for layout in normal small en en_small; do
    shot "$layout-main" "$layout" ""
    for dialog in 100 103 153 154 1049 1095; do
        shot "dialog-$dialog-$layout" "$layout" "$dialog"
    done
    shot "failure-$layout" "$layout" box -autoexec -autodetect off -confirm off \
        -indir "$home/missing-card/DCIM/" -outdir "$home/out/"
done
