#!/usr/bin/env bash
# cmake --install into a staging root: the tree holds the program folder, the launcher and the
# desktop files and nothing else; the launcher starts the program from any folder; the desktop
# entry, the AppStream file, the MIME type and the icons are valid; the entry does not claim the
# board type, which no installed program is then set to open.
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 \
  || fail "cmake --install: $(cat "$stage/install.log")"
root=$stage/root/usr

# What is installed, and nothing more: no test, bench or build tool.
unexpected=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | grep -Ev \
  '^(bin/ombrix|lib/ombrix/(ombrix|Fonts/[^/]+|Images/Icones/Icone_[0-9]+\.png|Aide/[^/]+\.htm|silhouette_(homme|femme)\.jpg|absent\.jpg)|share/applications/ombrix\.desktop|share/metainfo/fr\.kavel\.ombrix\.metainfo\.xml|share/mime/packages/ombrix\.xml|share/icons/hicolor/(48x48|128x128|256x256)/(apps/ombrix|mimetypes/application-x-ombrix-visagerie)\.png|share/icons/hicolor/scalable/(apps/ombrix|mimetypes/application-x-ombrix-visagerie)\.svg|share/doc/ombrix/(copyright|changelog\.gz)|share/man/man1/ombrix\.1\.gz)$')
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"
[ -L "$root/bin/ombrix" ] || fail "the launcher is not a link"
[ "$(readlink "$root/bin/ombrix")" = ../lib/ombrix/ombrix ] || fail "the launcher points at $(readlink "$root/bin/ombrix")"
[ -x "$root/lib/ombrix/ombrix" ] || fail "no executable in lib/ombrix"
[ "$(ls "$root/lib/ombrix/Fonts"/*.afm | wc -l)" -eq 14 ] || fail "the 14 font metrics are not all installed"

# Started through the launcher from another folder: the installed folder is the program folder.
start_program "$root/bin/ombrix" "$stage/home"
expect_program_folder "$root/lib/ombrix"
[ -f "$stage/home/Documents/Kavel/Ombrix/Config_Ombrix.ini" ] || fail "the first start laid out no data folder"

# The desktop files.
# The validator says nothing of a sound entry: its hints too (two main categories would show the
# program twice in some menus) end with status 0 and are failures here.
validation=$(desktop-file-validate "$root/share/applications/ombrix.desktop" 2>&1) \
  || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
grep -qx 'Exec=ombrix' "$root/share/applications/ombrix.desktop" || fail "the menu entry does not start the launcher"
appstreamcli validate --no-net "$root/share/metainfo/fr.kavel.ombrix.metainfo.xml" || fail "appstreamcli validate"
cp -r "$root/share/mime" "$stage/mime"
update-mime-database "$stage/mime" || fail "update-mime-database"
grep -q 'application/x-ombrix-visagerie' "$stage/mime/globs2" || fail "no *.obz glob in the MIME database"
grep -q '\*\.obz' "$stage/mime/globs2" || fail "the MIME type has no *.obz glob"
# The board type is known, with its icon, but no installed entry claims it: the program takes no
# file to open, so a file manager must not start it on the last board when a board is opened.
# Asked as a desktop asks, with the stage as the only data and configuration folders.
grep -q '^MimeType=.*application/x-ombrix-visagerie' "$root/share/applications/ombrix.desktop" \
  && fail "the menu entry claims the board type"
grep -q '<mediatype>application/x-ombrix-visagerie</mediatype>' "$root/share/metainfo/fr.kavel.ombrix.metainfo.xml" \
  && fail "the AppStream file claims the board type"
mkdir -p "$stage/xdg/data" "$stage/xdg/config" "$stage/xdg/home"
cp -r "$root/share/applications" "$stage/xdg/data/"
cp -r "$root/share/mime" "$stage/xdg/data/"
update-desktop-database "$stage/xdg/data/applications" || fail "update-desktop-database"
update-mime-database "$stage/xdg/data/mime" 2>/dev/null || fail "update-mime-database on the stage"
grep -qx 'application/x-ombrix-visagerie' "$stage/xdg/data/mime/types" || fail "the board type is not in the MIME database"
grep -qx 'application/x-ombrix-visagerie:application-x-ombrix-visagerie' "$stage/xdg/data/mime/icons" \
  || fail "the board type has lost its icon"
xdg() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    HOME="$stage/xdg/home" XDG_DATA_HOME="$stage/xdg/home/.local/share" XDG_DATA_DIRS="$stage/xdg/data" \
    XDG_CONFIG_HOME="$stage/xdg/home/.config" XDG_CONFIG_DIRS="$stage/xdg/config" xdg-mime "$@"
}
handler=$(xdg query default application/x-ombrix-visagerie)
if [ -n "$handler" ]; then
  # A handler may only be one that is given the file (a field code in its command).
  exec_line=$(grep -m1 '^Exec=' "$stage/xdg/data/applications/$handler" 2>/dev/null)
  grep -q '%[fFuU]' <<<"$exec_line" || fail "boards are opened by $handler, which ignores its file ($exec_line)"
fi
for size in 48 128 256; do
  for icon in apps/ombrix mimetypes/application-x-ombrix-visagerie; do
    file "$root/share/icons/hicolor/${size}x${size}/$icon.png" | grep -q "PNG image data, $size x $size" \
      || fail "icon $icon is not a $size px PNG"
  done
done
echo "staged install: all checks passed"
