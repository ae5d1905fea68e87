#!/usr/bin/env bash
# Installs the dependencies, builds Tavio, makes a small sample memory card and opens the Tavio
# window on it, ready to import with one click on 実行(C):
#
#   ./scripts/try-sample.sh [FOLDER]        (default /tmp/tavio-sample)
#
# FOLDER/card    the card: DCIM/100TAVIO with six photos (EXIF dates, two in the same second,
#                one taken sideways) and one video
# FOLDER/photos  the imported photos, by month and shooting time, with serial numbers on clashes
# FOLDER/videos  the imported video
# FOLDER/thumbs  thumbnails
# The run uses a settings folder of its own (FOLDER/config), so your Tavio.ini is not touched.
# Without a display the import runs at once on a virtual display (xvfb-run), the window closes
# itself after the job and a picture of it is left in FOLDER/tavio-window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-/tmp/tavio-sample}")

./scripts/install-deps.sh
cmake --preset ci > /dev/null
cmake --build --preset ci -j"$(nproc)" --target tavio tavio-cli tavio-sample-card jpgrotw \
    tavio_jp_small

rm -rf "$folder/card" "$folder/photos" "$folder/videos" "$folder/thumbs" "$folder/config" \
    "$folder/tavio-window.png"
build/ci/bin/tavio-sample-card "$folder/card"
mkdir -p "$folder/config/zuv/Tavio"
cat > "$folder/config/zuv/Tavio/Tavio.ini" <<INI
[ProgramData]
video_dir=$folder/videos/%Y%m/
b_eject=0
INI

options=(-autodetect off -indir "$folder/card/DCIM/" -outdir "$folder/photos/%Y%m/" -ow_addsn
    -makethumbnails on -thumbnailoutdir "$folder/thumbs/" -rotatebyexif on)
export XDG_CONFIG_HOME=$folder/config

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Tavio opens on the sample card: press 実行(C) to import it into $folder."
    build/ci/bin/tavio "${options[@]}"
else
    echo "No display: importing on a virtual display."
    TAVIO_SCREENSHOT=$folder/tavio-window.png \
        xvfb-run -a -s "-screen 0 1280x1024x24" build/ci/bin/tavio "${options[@]}" \
        -autoexec -autoquit on
    echo "The window after the job: $folder/tavio-window.png"
fi
echo
echo "Imported into $folder:"
(cd "$folder" && find photos videos thumbs -type f 2> /dev/null | sort)
