#!/usr/bin/env bash
# Installs the dependencies, builds Tavio, makes a small sample memory card and opens the Tavio
# window on it, ready to import with one click on 実行(C):
#
#   ./scripts/try-sample.sh [FOLDER]        (default /tmp/tavio-sample)
#
# FOLDER/card    the card: DCIM/100TAVIO with six photos (EXIF dates, two in the same second,
#                one taken sideways) and one video
# FOLDER/photos  the imported photos, by month and shooting time, with serial numbers on clashes,
#                and the video beside them (the video folder is not in use)
# FOLDER/thumbs  thumbnails of the photos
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

rm -rf "$folder/card" "$folder/photos" "$folder/thumbs" "$folder/config" "$folder/tavio-window.png"
build/ci/bin/tavio-sample-card "$folder/card"
mkdir -p "$folder/config/zuv/Tavio"
cat > "$folder/config/zuv/Tavio/Tavio.ini" <<INI
[ProgramData]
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

# Where each file went: each file of the card beside the copy with the same bytes; a photo that
# was turned upright has other bytes, so the copies left over are named as turned ones.
echo
echo "Where the card's files went ($folder):"
declare -A copy_of=()
while read -r sum path; do
    copy_of[$sum]=${path#"$folder"/}
done < <(find "$folder/photos" -type f -exec md5sum {} + 2> /dev/null | sort -k2)
declare -A matched=()
while read -r sum path; do
    if [ -n "${copy_of[$sum]:-}" ]; then
        echo "    ${path#"$folder"/} -> ${copy_of[$sum]}"
        matched[${copy_of[$sum]}]=1
    else
        echo "    ${path#"$folder"/} -> (turned upright: its copy has other bytes, below)"
    fi
done < <(find "$folder/card" -type f -exec md5sum {} + | sort -k2)
while read -r path; do
    rel=${path#"$folder"/}
    [ -n "${matched[$rel]:-}" ] || echo "    turned upright: $rel"
done < <(find "$folder/photos" -type f 2> /dev/null | sort)
echo "Thumbnails:"
find "$folder/thumbs" -type f 2> /dev/null | sort | sed "s|^$folder/|    |"
imported=$(find "$folder/photos" -type f 2> /dev/null | wc -l)
on_card=$(find "$folder/card" -type f | wc -l)
if [ "$imported" -ne "$on_card" ]; then
    echo "try-sample: $imported of the card's $on_card files were imported" >&2
    exit 1
fi
echo "All $on_card files of the card were imported; photos and the video in $folder/photos."
