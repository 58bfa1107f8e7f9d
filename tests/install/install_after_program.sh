#!/usr/bin/env bash
# The install as the README gives it, right after scripts/run.sh: a build folder where only the
# program and its folder were built (the target ombrix), then
#   DESTDIR=<stage> cmake --install <build> --prefix /usr
# must end well and lay out every file the README names. The build folder is a fresh one made from
# the same sources, the tests left out; the program and its folder are copied from this build
# rather than built again.
set -uo pipefail
build=$1
source_dir=$2
. "$(dirname "$0")/lib.sh"
[ -x "$build/bin/ombrix" ] || { echo "SKIP: the program is not built in $build"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
fresh=$work/build
options=(-G "$(cache CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
launcher=$(cache CMAKE_CXX_COMPILER_LAUNCHER)
[ -n "$launcher" ] && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake -S "$source_dir" -B "$fresh" "${options[@]}" >"$work/configure.log" 2>&1 || fail "configuring $fresh: $(tail -20 "$work/configure.log")"
# What the target ombrix leaves in bin/: the executable, Fonts/, Images/Icones/, Aide/, the photos.
for item in ombrix Fonts Images Aide silhouette_homme.jpg silhouette_femme.jpg absent.jpg; do
  cp -a "$build/bin/$item" "$fresh/bin/" || fail "$item is not in $build/bin"
done
[ -e "$fresh/desktop/icons" ] && fail "the fresh build folder already holds the icons"

DESTDIR="$work/root" cmake --install "$fresh" --prefix /usr >"$work/install.log" 2>&1 \
  || fail "cmake --install after a build of the program alone: $(tail -20 "$work/install.log")"
root=$work/root/usr
# Every file the README's install section names.
missing=
for f in bin/ombrix lib/ombrix/ombrix lib/ombrix/Fonts/Helvetica.afm lib/ombrix/Images/Icones/Icone_0.png \
    lib/ombrix/Aide/index.htm lib/ombrix/silhouette_homme.jpg lib/ombrix/silhouette_femme.jpg \
    lib/ombrix/absent.jpg share/applications/ombrix.desktop share/mime/packages/ombrix.xml \
    share/metainfo/fr.kavel.ombrix.metainfo.xml share/man/man1/ombrix.1.gz share/doc/ombrix/copyright \
    share/doc/ombrix/changelog.gz share/icons/hicolor/scalable/apps/ombrix.svg \
    share/icons/hicolor/scalable/mimetypes/application-x-ombrix-visagerie.svg \
    share/icons/hicolor/{48x48,128x128,256x256}/apps/ombrix.png \
    share/icons/hicolor/{48x48,128x128,256x256}/mimetypes/application-x-ombrix-visagerie.png; do
  [ -e "$root/$f" ] || missing="$missing $f"
done
[ -z "$missing" ] || fail "not installed:$missing"
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/ombrix.png" | grep -q "PNG image data, $size x $size" \
    || fail "the $size px icon is not a $size px PNG"
done
zcat "$root/share/man/man1/ombrix.1.gz" | grep -q '^\.TH ' || fail "the manual page is not a manual page"
echo "install after a build of the program alone: every file installed"
