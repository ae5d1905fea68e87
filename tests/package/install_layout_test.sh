#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the layout: every file in its place and
# nothing else, the programs run through their links in PREFIX/bin and find jpgrotw and the
# resource libraries beside their real files (the English ones in a locale that is not
# Japanese), and the desktop files, manual pages and completion are valid and name every option
# of tavio-cli.
#
#   install_layout_test.sh BUILD_DIR SAMPLE_CARD_TOOL WITH_WINDOW(0|1)
set -euo pipefail
build=$1 sample_card=$2 with_window=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log"

# --- every file in its place, and nothing else ------------------------------------------------
expected=(
    bin/tavio-cli
    lib/tavio/tavio-cli lib/tavio/jpgrotw lib/tavio/tavio_jp_small.so lib/tavio/tavio_exiv2.so
    share/man/man1/tavio-cli.1.gz
    share/bash-completion/completions/tavio-cli
    share/doc/tavio/copyright share/doc/tavio/changelog.gz share/lintian/overrides/tavio
    lib/tavio/tavio_en.so lib/tavio/tavio_en_small.so
    share/doc/tavio-l10n-en/copyright share/doc/tavio-l10n-en/changelog.gz
    share/lintian/overrides/tavio-l10n-en
)
icon_sizes=(32 48 128 256)
if [ "$with_window" = 1 ]; then
    expected+=(bin/tavio lib/tavio/tavio lib/tavio/tavio-help.html lib/tavio/tavio-help-en.html
        share/man/man1/tavio.1.gz
        share/applications/jp.zuv.Tavio.desktop share/metainfo/jp.zuv.Tavio.metainfo.xml)
    for s in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/${s}x$s/apps/tavio.png"); done
fi
actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    fail "installed files differ from the layout:"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

for name in tavio-cli tavio; do
    if [ "$name" = tavio ] && [ "$with_window" != 1 ]; then continue; fi
    link=$prefix/bin/$name
    [ -L "$link" ] || fail "bin/$name is not a link"
    [ "$(readlink "$link")" = "../lib/tavio/$name" ] || fail "bin/$name points to $(readlink "$link"), not ../lib/tavio/$name"
    [ -x "$prefix/lib/tavio/$name" ] || fail "lib/tavio/$name is not executable"
done
[ -x "$prefix/lib/tavio/jpgrotw" ] || fail "lib/tavio/jpgrotw is not executable"

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
# The icons as installed with the window, else as built.
for s in "${icon_sizes[@]}"; do
    f=$build/packaging/icons/tavio-$s.png
    [ "$with_window" = 1 ] && f=$prefix/share/icons/hicolor/${s}x$s/apps/tavio.png
    if [ "$(png_size "$f")" != "${s}x$s" ]; then fail "icon $f is $(png_size "$f"), not ${s}x$s"; fi
done

# --- the programs through their links -----------------------------------------------------------
cli=$prefix/bin/tavio-cli
home=$tmp/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_CONFIG_HOME/zuv/Tavio" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/zuv/Tavio/Tavio.ini

version=$("$cli" --version) || fail "tavio-cli --version through the link failed"
[[ $version =~ ^tavio-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "tavio-cli --version said '$version'"

# jpgrotw: a sideways photo imported through the link is turned by the tool, so it differs from
# the tool's own turn of the original only in its orientation tag (a re-encoded turn, the
# fall-back when the tool is not found, differs everywhere).
"$sample_card" "$tmp/card" > /dev/null
printf '[ProgramData]\nb_eject=0\nvideo_dir=%s/videos/\n' "$tmp" > "$settings"
"$cli" -autodetect off -confirm off -indir "$tmp/card/DCIM/" -outdir "$tmp/photos/" \
    -outfile %o -rotatebyexif on > "$tmp/import.log" 2>&1 || fail "import through the link failed: $(cat "$tmp/import.log")"
sideways=$(cd "$tmp/card/DCIM/100TAVIO" && ls IMG_0004.*)
cp "$tmp/card/DCIM/100TAVIO/$sideways" "$tmp/turned-by-tool.jpg"
"$prefix/lib/tavio/jpgrotw" 90 "$tmp/turned-by-tool.jpg" || fail "jpgrotw could not turn the sample photo"
copy=$(find "$tmp/photos" -iname "${sideways%.*}.*")
if [ -z "$copy" ]; then
    fail "the sideways photo was not imported: $(cat "$tmp/import.log")"
else
    differing=$(cmp -l "$copy" "$tmp/turned-by-tool.jpg" 2>/dev/null | wc -l) || true
    [ "$(stat -c %s "$copy")" = "$(stat -c %s "$tmp/turned-by-tool.jpg")" ] && [ "$differing" -le 2 ] ||
        fail "the imported sideways photo was not turned by jpgrotw ($differing bytes differ from the tool's turn)"
    if cmp -s "$copy" "$tmp/card/DCIM/100TAVIO/$sideways"; then fail "the sideways photo was copied unturned"; fi
fi

# The resource libraries: with the small layout chosen, the library's texts are used. String
# 102 (another Tavio is running) differs between the two Japanese layouts; in a locale that is
# not Japanese the English library of the layout speaks.
exec 9> "$XDG_RUNTIME_DIR/tavio_tavio.lock"
flock -n 9 || fail "could not take the instance lock"
for locale in ja_JP.UTF-8 C.UTF-8 en_US.UTF-8; do
    for mini in 1 0; do
        printf '[ProgramData2]\nbMiniSize=%s\n' "$mini" > "$settings"
        status=0
        LC_ALL=$locale "$cli" -autodetect off -indir "$tmp/card/DCIM/" -outdir "$tmp/none/" > "$tmp/refused.log" 2>&1 || status=$?
        [ "$status" = 2 ] || fail "tavio-cli ran beside a held lock (status $status)"
        want="Tavio is already running"
        if [ "$locale" = ja_JP.UTF-8 ]; then
            want="すでに Tavio は起動しています"
            if [ "$mini" = 1 ]; then want="すでに Tavio は起動しております"; fi
        fi
        grep -qxF "$want" "$tmp/refused.log" || fail "$locale, bMiniSize=$mini: expected '$want', got: $(cat "$tmp/refused.log")"
    done
done
exec 9>&-

# --- desktop entry, metainfo, manual pages ------------------------------------------------------
src=$(dirname "$0")/../../packaging
gen=$build/packaging
desktop=$src/jp.zuv.Tavio.desktop metainfo=$gen/jp.zuv.Tavio.metainfo.xml
pages=("$prefix/share/man/man1/tavio-cli.1.gz" "$gen/man/tavio.1")
if [ "$with_window" = 1 ]; then
    desktop=$prefix/share/applications/jp.zuv.Tavio.desktop
    metainfo=$prefix/share/metainfo/jp.zuv.Tavio.metainfo.xml
    pages[1]=$prefix/share/man/man1/tavio.1.gz
fi
desktop-file-validate "$desktop" > "$tmp/v.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/v.log")"
appstreamcli validate --no-net "$metainfo" > "$tmp/v.log" 2>&1 || fail "appstreamcli validate: $(cat "$tmp/v.log")"
for page in "${pages[@]}"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man warns on $page: $warnings"
done

# The manual page and the completion name exactly the options of tavio-cli --help.
option_tags() { grep -oE '^ +-{1,2}[a-z_]+(-[a-z_]+)*(, -{1,2}[a-z_]+(-[a-z_]+)*)*' | tr -d ' ' | tr ',' '\n' | grep -vx -- -h | sort -u; }
options=$("$cli" --help | option_tags)
[ "$(echo "$options" | wc -l)" -ge 20 ] || fail "could not read the options from --help"
described=$(MANWIDTH=200 man -l "$prefix/share/man/man1/tavio-cli.1.gz" 2> /dev/null | option_tags)
[ "$described" = "$options" ] || fail "the manual page's options differ from --help:
$(diff <(echo "$options") <(echo "$described"))"
# shellcheck source=/dev/null
source "$prefix/share/bash-completion/completions/tavio-cli"
complete_words() {
    COMP_WORDS=(tavio-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tavio_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
offered=$(complete_words - | sort -u)
[ "$offered" = "$options" ] || fail "completion's options differ from --help:
$(diff <(echo "$options") <(echo "$offered"))"
[ "$(complete_words -DeleteOrg '' | tr '\n' ' ')" = "on off " ] || fail "completion does not offer on/off after -DeleteOrg"
mkdir -p "$tmp/picked folder"
[ "$(complete_words -indir "$tmp/picked")" = "$tmp/picked folder" ] || fail "completion does not offer folders after -indir"

[ "$failures" = 0 ] || exit 1
echo "install layout: all checks passed"
