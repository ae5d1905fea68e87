#!/usr/bin/env bash
# What hostile files cost: `tavio-cli --plan` over a card holding one file, for every file of
# the regression folders and of the fuzz corpora given, each run's wall time and peak memory
# (the worst ten printed, then the maxima); then one import with thumbnails over a card holding
# them all, its peak memory. Each file goes onto the card under the extension of the reader it
# was found for: a corpus of a target whose first byte picks the extension (shooting_info,
# raw_readers, embedded_preview) loses that byte.
#
#   bench/run_hostile_files_bench.sh [BUILD] [TARGET=CORPUS_FOLDER ...]
#   e.g. bench/run_hostile_files_bench.sh build/ci shooting_info=/tmp/corpus/shooting_info \
#            iso_media=/tmp/corpus/iso_media jpeg=/tmp/corpus/jpeg
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/ci
if [ $# -gt 0 ] && [[ $1 != *=* ]]; then build=$1; shift; fi
cli=$build/bin/tavio-cli
[ -x "$cli" ] || { echo "missing $cli: build first (cmake --build --preset ci)"; exit 1; }
work=$(mktemp -d /tmp/tavio-hostile.XXXXXX)
trap 'rm -rf "$work"' EXIT
all=$work/all/DCIM/100HOST
mkdir -p "$all"
n=0
# add FILE EXTENSION SKIP: one file onto the card of all, named for its reader.
add() {
    n=$((n + 1))
    tail -c +$(($3 + 1)) "$1" > "$all/F$n.$2"
}
# The extension lists of the targets whose first byte picks one (fuzz/extension_seeds.py).
shooting_info=(JPG CR2 NEF ORF RW2 DNG MRW RAF CRW HEIC AVIF CR3 MOV MP4 AVI MTS)
raw_readers=(MRW RAF)
embedded_preview=(NEF RAF CR2 CRW MRW RW2 CR3 HEIC AVIF)
for f in tests/naming/media_regressions/* tests/naming/exif_regressions/* \
    tests/imaging/picture_regressions/*; do
    ext=${f##*.}
    case $ext in py | tsv | md | sh) continue ;; esac
    add "$f" "${ext^^}" 0
done
for spec in "$@"; do
    target=${spec%%=*} folder=${spec#*=}
    for f in "$folder"/*; do
        [ -f "$f" ] || continue
        case $target in
            shooting_info | raw_readers | embedded_preview)
                declare -n list=$target
                byte=$(od -An -tu1 -N1 "$f" | tr -d ' ')
                [ -n "$byte" ] || continue
                add "$f" "${list[$((byte % ${#list[@]}))]}" 1
                unset -n list
                ;;
            exif | exif_fallback | jpeg | jpeg_dates) add "$f" JPG 0 ;;
            iso_media) add "$f" MP4 0 && add "$f" HEIC 0 ;;
            riff) add "$f" AVI 0 ;;
            avchd) add "$f" MTS 0 ;;
            tiff_walk | tiff_file) add "$f" NEF 0 ;;
            *) echo "unknown target $target" >&2; exit 2 ;;
        esac
    done
done
exts="JPG,JPEG,THM,CR2,NEF,NRW,ARW,SR2,DNG,ORF,RW2,PEF,SRW,IIQ,3FR,ERF,MEF,MRW,RAF,CRW,HEIC,HEIF,HIF,AVIF,CR3"
home=$work/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/zuv/Tavio" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[ProgramData]\nb_eject=0\n' > "$XDG_CONFIG_HOME/zuv/Tavio/Tavio.ini"
echo "load: $(uptime)"
echo "files: $n"
one=$work/one/DCIM/100HOST
mkdir -p "$one"
: > "$work/plans.tsv"
for f in "$all"/*; do
    rm -f "$one"/*
    cp "$f" "$one/"
    /usr/bin/time -f "%e\t%M" -o "$work/t" "$cli" -autodetect off -indir "$work/one/DCIM/" \
        -outdir "$work/out/" -accept "$exts" --plan > /dev/null 2>&1 || true
    printf '%s\t%s\t%s\n' "$(cut -f1 "$work/t" | tail -1)" "$(cut -f2 "$work/t" | tail -1)" \
        "$(basename "$f") $(stat -c %s "$f") B" >> "$work/plans.tsv"
done
echo "--plan, the ten slowest (seconds, peak KB, file):"
sort -rn "$work/plans.tsv" | head -10 || true
echo "--plan, the ten largest peaks:"
sort -t$'\t' -k2,2rn "$work/plans.tsv" | head -10 || true
awk -F'\t' '{ if ($1 > t) t = $1; if ($2 > m) m = $2 } END { printf "--plan maxima: %.2f s, %d KB\n", t, m }' "$work/plans.tsv"
/usr/bin/time -f "%e\t%M" -o "$work/t" "$cli" -autodetect off -indir "$work/all/DCIM/" \
    -outdir "$work/imported/" -accept "$exts" -makethumbnails on -thumbnailoutdir "$work/thumbs/" \
    -ow_addsn -confirm off > "$work/import.log" 2>&1 || true
echo "import with thumbnails of all $n files: $(cut -f1 "$work/t" | tail -1) s, peak $(cut -f2 "$work/t" | tail -1) KB"
tail -3 "$work/import.log"
