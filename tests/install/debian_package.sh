#!/usr/bin/env bash
# cpack -G DEB from the tests' own build (nothing is built again): ombrix_<version>_<arch>.deb with
# its library dependencies and the run-time ones, each named once; no lintian error or warning; its
# executable stripped, built with Debian's hardening flags and holding no path of the build; then,
# as root, installed with apt-get, started with the menu entry's command and removed, leaving none
# of its files behind.
#   debian_package.sh <build folder> [hardened|not-hardened]
# "hardened" (the default) is the build the package is made from (scripts/build.sh). A sanitizer,
# fuzzing or Debug build ("not-hardened") keeps file names in its code and has no hardening flags:
# the checks of the build paths and of the hardening are left out for it, every other one runs.
set -uo pipefail
build=$1
shipped=${2:-hardened}
case "$shipped" in hardened|not-hardened) ;; *) echo "FAIL: unknown build kind $shipped" >&2; exit 1 ;; esac
. "$(dirname "$0")/lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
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
# Each package once: the libraries found by dpkg-shlibdeps and the list of run-time ones overlap.
twice=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -v '^$' | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names $(echo $twice) more than once: $depends"
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb -c"
grep -q '\./usr/lib/ombrix/Fonts/Helvetica.afm$' "$work/contents.txt" || fail "the package holds no font metrics"
grep -q '\./usr/bin/ombrix -> \.\./lib/ombrix/ombrix$' "$work/contents.txt" || fail "the package holds no launcher"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
  || fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[EW]:' "$work/lintian.log" && fail "lintian reports errors or warnings"

# The executable as the package installs it.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
exe=$work/root/usr/lib/ombrix/ombrix
file "$exe" | grep -q ', stripped' || fail "the executable is not stripped: $(file "$exe")"
if [ "$shipped" = hardened ]; then
  # No path of the build or of the sources: the program finds its folder from its own place.
  source=$(cd "$(dirname "$0")/../.." && pwd)
  for path in "$(cd "$build" && pwd)" "$source"; do
    n=$(grep -a -c -F "$path" "$exe")
    [ "$n" -eq 0 ] || fail "the executable holds $path ($n times): $(strings "$exe" | grep -F "$path" | head -n 5)"
  done
  # Debian's hardening: read-only relocations, all bound at start, fortified C library calls and
  # the stack protector.
  readelf -lW "$exe" | grep -q 'GNU_RELRO' || fail "no RELRO segment"
  readelf -dW "$exe" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "not bound at start (BIND_NOW)"
  readelf --dyn-syms -W "$exe" >"$work/symbols.txt"
  grep -E ' __[a-z0-9_]+_chk(@|$)' "$work/symbols.txt" | grep -vq '__stack_chk_fail' \
    || fail "no fortified C library call (_FORTIFY_SOURCE)"
  grep -q ' __stack_chk_fail' "$work/symbols.txt" || fail "no stack protector"
else
  echo "not a hardened optimised build (sanitizers, fuzzing or Debug): build paths and hardening not checked"
fi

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
