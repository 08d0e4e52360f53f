#!/bin/sh
# The desktop entry, the metainfo and the MIME package validate, and once the
# package is in an XDG data folder, a level is told from an ordinary XML file.
# Usage: check_desktop_files.sh SOURCE_DIR EDITOR
set -eu
src=$1
editor=$2
id=org.nibblor.leveleditor
desktop-file-validate "$src/res/$id.desktop"
# Pedantic, and not even a hint left.
said=$(appstreamcli validate --pedantic --no-net "$src/res/$id.metainfo.xml") || { echo "$said" >&2; exit 1; }
[ "$(echo "$said" | grep -c '^[EWIP]:')" -eq 0 ] || { echo "$said" >&2; exit 1; }
xmllint --noout "$src/res/$id.mime.xml"
grep -qx 'Exec=nibblor-editor %F' "$src/res/$id.desktop"
grep -qx 'Actions=new-window;open-folder;' "$src/res/$id.desktop"
grep -qx 'Exec=nibblor-editor --new-window' "$src/res/$id.desktop"
grep -qx 'Exec=nibblor-editor --open-folder' "$src/res/$id.desktop"
grep -qx 'MimeType=application/x-nibblor-level;' "$src/res/$id.desktop"
grep -qx 'Exec=nibblor-editor --thumbnail %s %i %o' "$src/res/$id.thumbnailer"
grep -qx 'MimeType=application/x-nibblor-level;' "$src/res/$id.thumbnailer"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/mime/packages"
cp "$src/res/$id.mime.xml" "$data/mime/packages/$id.xml"
update-mime-database "$data/mime"
# A level as the editor writes it, and two ordinary XML files.
printf '<messagelist>\r\n<message>wc</message>\r\n</messagelist>\r\n' > "$data/level.xml"
printf '<?xml version="1.0"?>\n<list><item/></list>\n' > "$data/plain.xml"
printf '<list><item/></list>\n' > "$data/bare.xml"
"$editor" --check "$data/level.xml" >/dev/null
query() { XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$data:/usr/share" xdg-mime query filetype "$1" 2>/dev/null; }
expect() {
    got=$(query "$1")
    [ "$got" = "$2" ] || { echo "$1: $got, expected $2" >&2; exit 1; }
}
expect "$data/level.xml" application/x-nibblor-level
expect "$data/plain.xml" application/xml
expect "$data/bare.xml" application/xml
# The thumbnailer's command as a file manager runs it, with no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --thumbnail 128 "$data/level.xml" "$data/thumb.png"
[ "$(head -c 8 "$data/thumb.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "no PNG thumbnail" >&2; exit 1; }
echo "desktop files valid; levels and XML files told apart; thumbnails made"
