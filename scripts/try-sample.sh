#!/usr/bin/env bash
# Installs the dependencies, builds tavio-cli, makes a small sample memory card and imports it
# into a named folder, then shows the result:
#
#   ./scripts/try-sample.sh [FOLDER]        (default /tmp/tavio-sample)
#
# FOLDER/card    the card: DCIM/100TAVIO with six photos (EXIF dates, two in the same second,
#                one taken sideways) and one video
# FOLDER/photos  the imported photos, by month and shooting time, with serial numbers on clashes
# FOLDER/videos  the imported video
# FOLDER/thumbs  thumbnails
# The run uses a settings folder of its own (FOLDER/config), so your Tavio.ini is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-/tmp/tavio-sample}")

./scripts/install-deps.sh
cmake --preset ci > /dev/null
cmake --build --preset ci -j"$(nproc)" --target tavio-cli tavio-sample-card jpgrotw

rm -rf "$folder/card" "$folder/photos" "$folder/videos" "$folder/thumbs" "$folder/config"
build/ci/bin/tavio-sample-card "$folder/card"
mkdir -p "$folder/config/zuv/Tavio"
cat > "$folder/config/zuv/Tavio/Tavio.ini" <<INI
[ProgramData]
video_dir=$folder/videos/%Y%m/
b_eject=0
INI

echo
XDG_CONFIG_HOME=$folder/config build/ci/bin/tavio-cli \
    -autodetect off -indir "$folder/card/DCIM/" -outdir "$folder/photos/%Y%m/" -ow_addsn \
    -makethumbnails on -thumbnailoutdir "$folder/thumbs/" -rotatebyexif on
echo
echo "Imported into $folder:"
(cd "$folder" && find photos videos thumbs -type f | sort)
