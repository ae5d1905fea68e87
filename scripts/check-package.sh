#!/usr/bin/env bash
# Checks the Debian packages tavio and tavio-l10n-en as a user's machine meets them:
#   1. lintian finds no error (its warnings are listed), and no file of either package holds
#      the name of a test or benchmark switch (TAVIO_TEST_*, TAVIO_BENCH_*);
#   2. on a fresh Debian 12 root (debootstrap minbase: none of the build dependencies), apt
#      installs tavio and its dependencies, every library of the programs resolves, a normal
#      user's tavio-cli imports a sample card through /usr/bin (in Japanese); with
#      tavio-l10n-en installed beside it tavio-cli speaks English in an English locale and
#      Japanese in a Japanese one, and Japanese again once it is removed; apt-get remove leaves
#      nothing of either package behind.
#
#   ./scripts/check-package.sh BUILD_DIR      (holds tavio_*_amd64.deb,
#                                              tavio-l10n-en_*_amd64.deb, bin/tavio-sample-card)
#
# Needs root (chroot and mounts, kept in a mount namespace of their own) and Debian's package
# mirror. The minbase root is kept as a tarball in $TAVIO_CACHE (default /var/cache/tavio-ci)
# and made again when older than a week; the packages apt downloads are kept there too.
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")
cache=${TAVIO_CACHE:-/var/cache/tavio-ci}
suite=bookworm
mirror=http://deb.debian.org/debian

shopt -s nullglob
debs=("$build"/tavio_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ]; then
    echo "check-package: expected one tavio_*_amd64.deb in $build, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
l10n=("$build"/tavio-l10n-en_*_amd64.deb)
if [ ${#l10n[@]} -ne 1 ]; then
    echo "check-package: expected one tavio-l10n-en_*_amd64.deb in $build, found ${#l10n[@]}" >&2
    exit 1
fi
l10n=${l10n[0]}
if [ "$(id -u)" -ne 0 ]; then
    echo "check-package: needs root (chroot and mounts)" >&2
    exit 1
fi

echo "check-package: lintian $(basename "$deb") $(basename "$l10n")"
status=0
lintian --fail-on error "$deb" "$l10n" || status=$?
if [ "$status" -ne 0 ]; then
    echo "check-package: lintian found errors" >&2
    exit 1
fi

# Nothing in the package reads a test or benchmark switch: no such name in any file it installs.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$l10n" "$unpacked"
switches=$(find "$unpacked" -type f -exec strings -a {} + | grep -E -o 'TAVIO_(TEST|BENCH)_[A-Z_]*' |
    sort -u || true)
rm -rf "$unpacked"
if [ -n "$switches" ]; then
    echo "check-package: the package holds test or benchmark switches:" $switches >&2
    exit 1
fi

# --- a fresh Debian 12 root ---------------------------------------------------------------------
mkdir -p "$cache/archives/partial" "$cache/debootstrap"
tarball=$cache/$suite-minbase.tar
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mtime +7)" ]; then
    echo "check-package: making a $suite minbase root (debootstrap, a few minutes)"
    fresh=$(mktemp -d "$cache/root.XXXXXX")
    chmod 755 "$fresh"  # it becomes "/": mktemp's 0700 would shut every user out
    debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$suite" "$fresh" "$mirror" \
        > "$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        rm -rf --one-file-system "$fresh"
        exit 1
    }
    tar -C "$fresh" -cf "$tarball.new" . && mv "$tarball.new" "$tarball"
    rm -rf --one-file-system "$fresh"
fi

work=$(mktemp -d /var/tmp/tavio-fresh-root.XXXXXX)
# The mounts live only in the namespace below and vanish with it, so removal never meets them.
trap 'rm -rf --one-file-system "$work"' EXIT
root=$work/root
mkdir "$root"
tar -C "$root" -xf "$tarball"
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat > "$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
cp "$deb" "$l10n" "$root/tmp/"
chmod 644 "$root/tmp/$(basename "$deb")" "$root/tmp/$(basename "$l10n")"
"$build/bin/tavio-sample-card" "$root/srv/card" > /dev/null

cat > "$root/tmp/inside.sh" <<'INSIDE'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
apt=(apt-get -o Acquire::Retries=3 -o APT::Sandbox::User=root -qq)
"${apt[@]}" update
build_tools=$(dpkg-query -W -f='${Package}\n' | grep -E -- '-dev$|^(cmake|g\+\+|gcc|qt6-base-dev)$' || true)
[ -z "$build_tools" ] || fail "the fresh root already holds build dependencies: $build_tools"

echo "inside: apt-get install ./$(basename /tmp/tavio_*.deb)"
"${apt[@]}" install -y --no-install-recommends /tmp/tavio_*_amd64.deb > /tmp/install.log 2>&1 ||
    { cat /tmp/install.log >&2; exit 1; }

for f in /usr/lib/tavio/*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    missing=$(ldd "$f" 2>&1 | grep "not found" || true)
    [ -z "$missing" ] || fail "$f needs libraries the package does not bring: $missing"
done

# A normal user imports the sample card through /usr/bin/tavio-cli.
useradd -m photographer
home=/home/photographer
mkdir -p "$home/.config/zuv/Tavio" /tmp/run-photographer
printf '[ProgramData]\nb_eject=0\nb_video_dir=1\nvideo_dir=%s/Videos/%%Y%%m/\n' "$home" \
    > "$home/.config/zuv/Tavio/Tavio.ini"
chown -R photographer: "$home" /tmp/run-photographer
chmod 700 /tmp/run-photographer
as_user=(runuser -u photographer -- env -i HOME=$home XDG_RUNTIME_DIR=/tmp/run-photographer
    PATH=/usr/bin:/bin LANG=C.UTF-8)
"${as_user[@]}" tavio-cli --version || fail "tavio-cli --version"
status=0
"${as_user[@]}" tavio-cli -autodetect off -confirm off -indir /srv/card/DCIM/ \
    -outdir "$home/Pictures/%Y%m/" -ow_addsn -rotatebyexif on -makethumbnails on \
    -thumbnailoutdir "$home/thumbs/" > /tmp/import.log 2>&1 || status=$?
[ "$status" = 0 ] || fail "the import ended with status $status: $(cat /tmp/import.log)"
count() { find "$@" 2> /dev/null | wc -l; }
photos=$(count /srv/card/DCIM -type f -iname '*.jpg')
videos=$(count /srv/card/DCIM -type f ! -iname '*.jpg')
copied=$(count "$home/Pictures" -type f -iname '*.jpg')
thumbs=$(count "$home/thumbs" -type f -iname '*.jpg')
moved=$(count "$home/Videos" -type f)
[ "$photos" -gt 0 ] && [ "$copied" = "$photos" ] || fail "$copied of $photos photos imported"
[ "$thumbs" = "$photos" ] || fail "$thumbs thumbnails for $photos photos"
[ "$moved" = "$videos" ] || fail "$moved of $videos videos imported"
echo "inside: imported $copied photos, $thumbs thumbnails and $moved videos as a normal user"
grep -q '^終了しました$' /tmp/import.log || fail "the import without tavio-l10n-en did not speak Japanese: $(cat /tmp/import.log)"

# The English texts: tavio-l10n-en needs the same version of tavio and speaks in any locale
# that is not Japanese; removing it brings the Japanese texts back.
summary() { # LOCALE: the first line of the summary of an import in that locale
    local out=$home/out-$1-$RANDOM
    runuser -u photographer -- env -i HOME=$home XDG_RUNTIME_DIR=/tmp/run-photographer \
        PATH=/usr/bin:/bin LANG="$1" tavio-cli -autodetect off -confirm off -indir /srv/card/DCIM/ \
        -outdir "$out/" -ow_addsn 2>&1 | grep -m1 -E '^(終了しました|Finished)$' || true
}
echo "inside: apt-get install ./$(basename /tmp/tavio-l10n-en_*.deb)"
"${apt[@]}" install -y --no-install-recommends /tmp/tavio-l10n-en_*_amd64.deb > /tmp/install-l10n.log 2>&1 ||
    { cat /tmp/install-l10n.log >&2; exit 1; }
[ "$(dpkg-query -W -f='${Depends}' tavio-l10n-en)" = "tavio (= $(dpkg-query -W -f='${Version}' tavio))" ] ||
    fail "tavio-l10n-en depends on '$(dpkg-query -W -f='${Depends}' tavio-l10n-en)'"
[ "$(summary C.UTF-8)" = Finished ] || fail "with tavio-l10n-en, LANG=C.UTF-8 did not give the English summary"
[ "$(summary en_GB.UTF-8)" = Finished ] || fail "with tavio-l10n-en, LANG=en_GB.UTF-8 did not give the English summary"
[ "$(summary ja_JP.UTF-8)" = 終了しました ] || fail "with tavio-l10n-en, LANG=ja_JP.UTF-8 did not give the Japanese summary"
[ -f /usr/lib/tavio/tavio-help-en.html ] || fail "tavio-l10n-en brought no English help page"
dpkg -L tavio-l10n-en > /tmp/l10n.files
"${apt[@]}" remove -y tavio-l10n-en > /tmp/remove-l10n.log 2>&1 || { cat /tmp/remove-l10n.log >&2; exit 1; }
[ "$(summary C.UTF-8)" = 終了しました ] || fail "after removing tavio-l10n-en, LANG=C.UTF-8 did not give the Japanese summary"
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        dpkg -S "$path" > /dev/null 2>&1 || fail "left behind after removing tavio-l10n-en: $path"
    fi
done < /tmp/l10n.files
echo "inside: tavio-l10n-en speaks English outside a Japanese locale and is removed cleanly"

# Removal leaves nothing of the package: no file or folder of it that no other package owns,
# and no record of it in dpkg.
dpkg -L tavio > /tmp/tavio.files
"${apt[@]}" remove -y tavio > /tmp/remove.log 2>&1 || { cat /tmp/remove.log >&2; exit 1; }
state=$(dpkg-query -W -f='${db:Status-Abbrev}' tavio 2>/dev/null || true)
case "$state" in "" | ?n*) ;; *) fail "dpkg still records tavio as '$state'" ;; esac
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        dpkg -S "$path" > /dev/null 2>&1 || fail "left behind after removal: $path"
    fi
done < /tmp/tavio.files
[ ! -e /usr/lib/tavio ] || fail "the program folder /usr/lib/tavio is still there"
[ "$failures" = 0 ] || exit 1
echo "inside: removed; nothing of the package is left"
INSIDE

echo "check-package: installing on a fresh $suite root"
unshare --mount --propagation private -- bash -c '
    set -e
    root=$1 cache=$2
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind "$cache/archives" "$root/var/cache/apt/archives"
    chroot "$root" /bin/bash /tmp/inside.sh
' _ "$root" "$cache"
echo "check-package: passed"
