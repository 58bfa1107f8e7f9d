#!/usr/bin/env bash
# cpack -G DEB: ombrix_<version>_<arch>.deb with its library dependencies and the run-time ones,
# no lintian error; then, as root, installed with apt-get, started with the menu entry's command
# and removed, leaving none of its files behind.
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
  || fail "cpack: $(tail -n 30 "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$work/out/ombrix_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libqt6widgets6 libqt6printsupport6 libcups2 libsane1 qt6-translations-l10n xdg-utils qt6-qpa-plugins; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb -c"
grep -q '\./usr/lib/ombrix/Fonts/Helvetica.afm$' "$work/contents.txt" || fail "the package holds no font metrics"
grep -q '\./usr/bin/ombrix -> \.\./lib/ombrix/ombrix$' "$work/contents.txt" || fail "the package holds no launcher"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
  || fail "lintian: $(cat "$work/lintian.log")"
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"

# Installing it for real needs root and a package manager that nobody else holds; an ombrix
# package already installed on this machine (a technician's) is left alone.
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "package built and checked; SKIP of its installation: not root"; exit 0
fi
if dpkg-query -W -f='${Status}' ombrix 2>/dev/null | grep -q 'install ok installed'; then
  echo "package built and checked; its installation skipped: an ombrix package is installed already"; exit 0
fi
cleanup() { apt-get remove -y -qq ombrix >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || fail "apt-get install: $(tail -n 20 "$work/apt.log")"
files=$(dpkg -L ombrix | while read -r f; do [ -d "$f" ] || echo "$f"; done)
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/ombrix.desktop)
command -v "$exec_line" >/dev/null || fail "the menu entry's command $exec_line is not on the PATH"
start_program "$(command -v "$exec_line")" "$work/home"
expect_program_folder /usr/lib/ombrix
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ombrix >"$work/apt.log" 2>&1 \
  || fail "apt-get remove: $(tail -n 20 "$work/apt.log")"
left=$(for f in $files; do [ -e "$f" ] || [ -L "$f" ] && echo "$f"; done)
[ -z "$left" ] || fail "left behind after apt-get remove: $left"
[ ! -e /usr/lib/ombrix ] || fail "/usr/lib/ombrix left behind"
echo "debian package: all checks passed"
