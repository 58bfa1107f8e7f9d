#!/usr/bin/env bash
# Installs every package Ombrix needs to build, run and test on Debian (run as root),
# and extracts the AFM font metrics into deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
PKGS=(cmake g++ make qt6-base-dev qt6-base-dev-tools libqt6svg6 libgtest-dev libgmock-dev
      libgif-dev libjpeg-dev qpdf poppler-utils xvfb xauth fonts-dejavu-core fonts-liberation
      adwaita-icon-theme locales chromium tidy cups-daemon cups-client cups-filters-core-drivers
      qt6-translations-l10n libquazip1-qt6-dev libfreexl-dev pkg-config python3-openpyxl python3-xlwt
      python3-odf python3-docx libcurl4-openssl-dev python3-aiosmtpd openssl
      qt6-multimedia-dev gstreamer1.0-plugins-good libsane-dev libsane1 sane-utils libcups2-dev
      qt6-svg-dev qt6-qpa-plugins xdg-utils file shared-mime-info desktop-file-utils appstream
      dpkg-dev lintian python3-pil ed python3-pyelftools)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ! -f deps/ruby-prawn/usr/share/ruby-prawn/fonts/Helvetica.afm ]; then
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A French locale for the tests that prove numbers are written without the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf8$'; then
  sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen && locale-gen >/dev/null || true
fi
# The 14 standard AFM files, taken from the ruby-prawn package without installing Ruby.
if [ ! -f deps/ruby-prawn/usr/share/ruby-prawn/fonts/Helvetica.afm ]; then
  mkdir -p deps/ruby-prawn
  tmp=$(mktemp -d)
  (cd "$tmp" && apt-get download ruby-prawn >/dev/null)
  dpkg-deb -x "$tmp"/ruby-prawn_*.deb deps/ruby-prawn
  rm -rf "$tmp"
fi
