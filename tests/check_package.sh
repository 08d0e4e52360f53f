#!/bin/sh
# cpack makes a .deb that holds the installed files and depends on Qt's libraries.
# Usage: check_package.sh BUILD_DIR
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in ./usr/bin/nibblor-editor \
            ./usr/share/man/man1/nibblor-editor.1 \
            ./usr/share/bash-completion/completions/nibblor-editor \
            ./usr/share/zsh/vendor-completions/_nibblor-editor \
            ./usr/share/fish/vendor_completions.d/nibblor-editor.fish \
            ./usr/share/applications/org.nibblor.leveleditor.desktop \
            ./usr/share/metainfo/org.nibblor.leveleditor.metainfo.xml \
            ./usr/share/thumbnailers/org.nibblor.leveleditor.thumbnailer \
            ./usr/share/mime/packages/org.nibblor.leveleditor.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.nibblor.leveleditor.svg \
            ./usr/share/icons/hicolor/scalable/mimetypes/application-x-nibblor-level.svg; do
    printf '%s\n' "$contents" | grep -qx "$file" || { echo "missing from the package: $file" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libc6; do
    printf '%s\n' "$depends" | grep -q "$library" || { echo "no dependency on $library: $depends" >&2; exit 1; }
done
echo "$(basename "$deb"): every file there; depends on $depends"
