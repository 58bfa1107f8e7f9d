#!/usr/bin/env bash
# Installs the Debian packages Ombrix needs (as root) and extracts the AFM font metrics into deps/.
# As a user without root it installs nothing: it fetches the font metrics, names the missing
# packages with the command that installs them as root, and fails when any is missing.
#   bash scripts/deps.sh --run     what building and running the program need (scripts/run.sh)
#   bash scripts/deps.sh --test    that and what the tests need too (the default: scripts/test.sh,
#                                  sanitize.sh and fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
purpose=${1:---test}
case "$purpose" in
  --run|--test) ;;
  *) echo "usage: scripts/deps.sh [--run|--test]" >&2; exit 2 ;;
esac

# Building and running: compiler, Qt and the libraries the program links, the hardening flags
# (dpkg-buildflags), the icon theme the menu icons come from, fonts, the window system plugin,
# Qt's French texts, GIO (the desktop's applications started as their entries say), the desktop's
# opener of files and addresses, the camera's GStreamer plugins.
RUN_PKGS=(cmake g++ make pkg-config dpkg-dev qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
          qt6-multimedia-dev gstreamer1.0-plugins-good qt6-qpa-plugins qt6-translations-l10n
          libgif-dev libjpeg-dev libquazip1-qt6-dev libfreexl-dev libcurl4-openssl-dev libcups2-dev
          libsane-dev libsane1 libglib2.0-dev fonts-dejavu-core fonts-liberation adwaita-icon-theme xdg-utils)
# The tests on top: GoogleTest, the virtual display, the browser and checkers of the written pages
# and PDFs, a private CUPS scheduler, the mail server, the office files' writers, SANE's test
# device, the package checks, the French locale.
TEST_PKGS=(libgtest-dev libgmock-dev qpdf poppler-utils xvfb xauth locales chromium tidy
           cups-daemon cups-client cups-filters-core-drivers python3-openpyxl python3-xlwt python3-odf
           python3-docx python3-aiosmtpd openssl sane-utils file shared-mime-info desktop-file-utils
           appstream lintian python3-pil ed python3-pyelftools)

PKGS=("${RUN_PKGS[@]}")
[ "$purpose" = --test ] && PKGS+=("${TEST_PKGS[@]}")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
afm=deps/ruby-prawn/usr/share/ruby-prawn/fonts/Helvetica.afm
french_locale() { locale -a 2>/dev/null | grep -qi '^fr_FR\.utf8$'; }

# The 14 standard AFM files, taken from the ruby-prawn package without installing Ruby (downloading
# a package needs no root). What apt-get said of a failure is kept in afm_error.
afm_error=
fetch_afm() {
  local tmp status=0
  mkdir -p deps/ruby-prawn 2>/dev/null || return 1
  tmp=$(mktemp -d) || return 1
  if (cd "$tmp" && apt-get download ruby-prawn >/dev/null 2>"$tmp/apt.err"); then
    dpkg-deb -x "$tmp"/ruby-prawn_*.deb deps/ruby-prawn || status=1
  else
    afm_error=$(sed 's/^/         apt-get: /' "$tmp/apt.err")
    status=1
  fi
  rm -rf "$tmp"
  [ "$status" = 0 ] && [ -f "$afm" ]
}

# Without root nothing is installed and the package lists are left as they are: what needs root is
# named, with the command that does it.
if [ "$(id -u)" -ne 0 ]; then
  status=0
  if [ ! -f "$afm" ] && ! fetch_afm; then
    echo "deps.sh: the font metrics (package ruby-prawn) could not be downloaded into $PWD/deps:" >&2
    [ -z "$afm_error" ] || echo "$afm_error" >&2
    echo "         The package lists may be out of date, or the folder not yours. As root (su -, or sudo):" >&2
    echo "             cd $PWD && bash scripts/deps.sh $purpose" >&2
    status=1
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "         Installing them needs root. As root (su -, or sudo), run:" >&2
    echo "             apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "         then run this again." >&2
    status=1
  fi
  if [ "$purpose" = --test ] && ! french_locale; then
    echo "deps.sh: the French locale fr_FR.UTF-8 is missing (a few tests need it). As root:" >&2
    echo "             sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen && locale-gen" >&2
  fi
  exit "$status"
fi

if [ ${#missing[@]} -gt 0 ] || [ ! -f "$afm" ]; then
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A French locale for the tests that prove numbers are written without the user's locale.
if [ "$purpose" = --test ] && ! french_locale; then
  sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen && locale-gen >/dev/null || true
fi
if [ ! -f "$afm" ] && ! fetch_afm; then
  echo "deps.sh: the font metrics (package ruby-prawn) could not be downloaded into $PWD/deps" >&2
  [ -z "$afm_error" ] || echo "$afm_error" >&2
  exit 1
fi
