#!/usr/bin/env bash
# Pictures of the About box (100), the options dialog (103), the window-size dialog (153) and
# the naming-rules window (154) in both layouts, each taken from the program itself on a
# virtual display as its command opens it:
#
#   ./scripts/screenshot-dialogs.sh [BIN_FOLDER] [FOLDER]   (defaults build/dev/bin, /tmp/tavio-dialogs)
#
# FOLDER/dialog-ID-normal.png and FOLDER/dialog-ID-small.png. Every run has a home, settings
# and runtime folder of its own, so it meets neither your Tavio nor another run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/dev/bin}")
folder=$(realpath -m "${2:-/tmp/tavio-dialogs}")
mkdir -p "$folder"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

for layout in normal small; do
    mini=0
    [[ $layout == small ]] && mini=1
    for dialog in 100 103 153 154; do
        run=$home/$layout-$dialog
        mkdir -p "$run/config/zuv/Tavio" "$run/runtime"
        chmod 700 "$run/runtime"
        printf '[ProgramData2]\nbMiniSize=%s\n' "$mini" > "$run/config/zuv/Tavio/Tavio.ini"
        HOME=$run XDG_CONFIG_HOME=$run/config XDG_RUNTIME_DIR=$run/runtime \
            TAVIO_SCREENSHOT=$folder/dialog-$dialog-$layout.png TAVIO_SCREENSHOT_DIALOG=$dialog \
            timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/tavio" -autoquit on
        echo "$folder/dialog-$dialog-$layout.png"
    done
done
